#pragma once
// Runs the real korva-host binary for the tests.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct HostResult
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Environment for a run with windows offscreen and the recording module stand-in,
// writing its events to `logFile`.
QProcessEnvironment hostEnvironment(const QString &logFile);

HostResult runHost(const QStringList &arguments, const QProcessEnvironment &env, int timeoutMs = 300000);

// The lines the module stand-in recorded.
QStringList recordedCalls(const QString &logFile);
