#pragma once

// Pieces of the field lists that saved records visit in order (one list
// serves the save, the load and the snapshot of a record).
namespace record_fields {

// The class whose object a reference field's saved key must name.
template <class T>
struct Kind {};

// A countdown's three words in record order.
template <class C, class Visit>
void Countdown_Fields(C& countdown, Visit& visit)
{
    visit(countdown.Started);
    visit(countdown.Reserved);
    visit(countdown.Duration);
}

}  // namespace record_fields
