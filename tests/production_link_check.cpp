// Linked with every object of the production libraries and not the writers
// of test data: building it is the check.
int main()
{
    return 0;
}
