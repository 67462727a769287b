#include "StoreStep.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace rovan {

namespace {

thread_local int t_openSteps = 0;

bool guardWanted()
{
#ifdef ROVAN_STORE_STEP_GUARD
    return true;
#else
    static const bool wanted = qEnvironmentVariableIsSet("ROVAN_STORE_STEP_GUARD");
    return wanted;
#endif
}

void abortIfInsideStep()
{
    if (t_openSteps > 0)
        qFatal("An event loop was entered while a store step was open: a change of the store must not wait");
}

// Every way into an event loop (exec, processEvents, a dialog's exec) passes
// the dispatcher, which says "awake" or "about to block" each time it runs.
// Connected once per dispatcher, on first use: tests may make new
// applications one after another.
void watchDispatcher()
{
    static QPointer<QAbstractEventDispatcher> watched;
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || dispatcher == watched)
        return;
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, abortIfInsideStep,
                     Qt::DirectConnection);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, abortIfInsideStep,
                     Qt::DirectConnection);
}

} // namespace

StoreStep::StoreStep()
{
    if (guardWanted())
        watchDispatcher();
    ++t_openSteps;
}

StoreStep::~StoreStep()
{
    --t_openSteps;
}

bool StoreStep::isOpen()
{
    return t_openSteps > 0;
}

bool StoreStep::guardOn()
{
    return guardWanted();
}

} // namespace rovan
