// Compiles dialog template text into the program's resource table source.
#include "dlgc.h"

int main(int argc, char** argv)
{
    return dlgc::Dlgc_Main(argc, argv);
}
