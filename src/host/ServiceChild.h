#pragma once
// What the host's service children (mail sender, supplier web page) share: each ends by
// itself should the host die, and is stopped politely, then killed after 15 s.

#include <memory>

class QProcess;

namespace korva {

// The child gets SIGTERM when the host dies without stopping it.
void EndsWithHost(QProcess *process);
bool ServiceRunning(const std::unique_ptr<QProcess> &process);
// Terminates the child (killed after 15 s) and forgets it; nothing without a child.
void StopService(std::unique_ptr<QProcess> &process);

} // namespace korva
