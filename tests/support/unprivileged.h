#pragma once
// Work that must meet a folder its user cannot write. Root writes every folder whatever its
// mode, so the work runs in a child process that, when it would be root, becomes the user nobody
// first; the folders it must reach need to let others through (root's temporary folders let
// nobody in). What the work returns comes back as bytes.

#include <QByteArray>
#include <functional>
#include <optional>

// The bytes `work` returned in the child; nullopt when the child could not run it.
std::optional<QByteArray> RunUnprivileged(const std::function<QByteArray()>& work);
