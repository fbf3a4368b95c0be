#pragma once

// A node of an intrusive doubly linked list.
class LinkClass {
};
