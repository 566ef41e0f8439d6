// The shared instances of the data-access classes: one per class and process, created on first
// use, prepared with the connection at start-up and released at shutdown (app/SharedInstanceOrder
// holds the order). Screens and classes use them through Shared<clsXxxManager>() and never
// create their own.
#pragma once

#include <memory>

namespace shared_detail {
template <class T>
std::unique_ptr<T> &Slot()
{
    static std::unique_ptr<T> instance;
    return instance;
}
} // namespace shared_detail

// The shared instance of T, created when it does not exist.
template <class T>
T &Shared()
{
    auto &slot = shared_detail::Slot<T>();
    if (!slot)
        slot = std::make_unique<T>();
    return *slot;
}

// Whether the shared instance of T exists now.
template <class T>
bool SharedExists()
{
    return static_cast<bool>(shared_detail::Slot<T>());
}

// Releases the shared instance of T; its next use creates a fresh one.
template <class T>
void ReleaseShared()
{
    shared_detail::Slot<T>().reset();
}
