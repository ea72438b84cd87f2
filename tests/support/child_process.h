#pragma once
// Work run in a child process of the test (forked, so it may change what only a process of its
// own should: its user, its mounts), what it returns brought back as bytes.

#include <QByteArray>
#include <functional>
#include <optional>

// The bytes `work` returned in the child; nullopt when the child could not run it (it ended
// otherwise than by returning from `work`).
std::optional<QByteArray> RunInAChild(const std::function<QByteArray()>& work);
