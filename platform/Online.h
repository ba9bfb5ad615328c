#pragma once
// Whether the machine has a network connection: only the yes or no answer is used.
#include <functional>

// True when a network interface other than loopback is up, running and has an address that reaches beyond its link.
bool IsOnline();

// Replaces the question that IsOnline asks, for tests; an empty function restores the machine's own answer.
void SetOnlineProbe(std::function<bool()> probe);
