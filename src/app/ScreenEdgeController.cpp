/*
 * Ties the screen-edge button to the settings, the capture host and activation. An EdgeButtonWatch
 * takes the four edge flags and calls back into this controller to show or hide the EdgeForm, and
 * a button release on the form goes back to the watch. The capture host switches the watch on and
 * off through the edgeWatch callback, which the constructor installs and the destructor clears.
 * bringUpMainWindow hands over to the activation controller's bring-up.
 */
#include "ScreenEdgeController.h"

#include "ActivationController.h"
#include "MainCaptureHost.h"
#include "StateReport.h"
#include "activation/EdgeForm.h"
#include "platform/Platform.h"
#include "settings/SettingsRecord.h"

namespace rovan {

namespace {
QByteArray sideName(ScreenSide side)
{
    switch (side) {
    case ScreenSide::Top: return "top";
    case ScreenSide::Left: return "left";
    case ScreenSide::Right: return "right";
    case ScreenSide::Bottom: return "bottom";
    }
    // Reached only with a value outside the enum, which gets an empty name.
    return {};
}
} // namespace

ScreenEdgeController::ScreenEdgeController(const SettingsRecord &settings, Platform &platform,
                                           MainCaptureHost &host, ActivationController &activation)
    : m_host(host),
      m_activation(activation),
      m_edges(*platform.edges),
      m_watch(*platform.edges, *this, platform.screen->twipsPerPixel())
{
    // The report connections are made only when reporting is on at construction time.
    if (StateReport::enabled()) {
        QObject::connect(
            &m_watch, &EdgeButtonWatch::shown, &m_watch, [](ScreenSide side, const QRect &place) {
                StateReport::line("edge shown " + sideName(side) + ' ' + QByteArray::number(place.x()) + ' ' +
                                  QByteArray::number(place.y()));
            });
        QObject::connect(&m_watch, &EdgeButtonWatch::unloaded, &m_watch,
                         [] { StateReport::line("edge hidden"); });
        QObject::connect(&m_watch, &EdgeButtonWatch::watchChanged, &m_watch, [](int stretches) {
            // A stretch count of zero is reported as off.
            StateReport::line(stretches ? "edge watch on " + QByteArray::number(stretches)
                                        : "edge watch off");
        });
    }
    m_host.edgeWatch = [this](bool on) { m_watch.setWatching(on); };
    setEdges(settings.edgeTop, settings.edgeLeft, settings.edgeRight, settings.edgeBottom);
}

ScreenEdgeController::~ScreenEdgeController()
{
    // Cleared so that the host cannot call into the watch after this controller is gone.
    m_host.edgeWatch = {};
}

void ScreenEdgeController::setEdges(qint16 top, qint16 left, qint16 right, qint16 bottom)
{
    m_watch.setEdges(top, left, right, bottom);
    // A desktop that shows no monitors to the program (a Wayland one) lets
    // it see no edge: said once rather than left silent.
    const bool wanted = top == 1 || left == 1 || right == 1 || bottom == 1;
    // An edge counts as wanted when its flag is 1. m_toldUnavailable limits the notice to once per
    // controller, however often the edges are set.
    if (wanted && !m_toldUnavailable && m_edges.monitors().isEmpty()) {
        m_toldUnavailable = true;
        if (StateReport::enabled())
            StateReport::line("edge unavailable");
        m_host.showNotice(QStringLiteral("The screen-edge button is not available on this desktop: the program "
                                         "cannot see the pointer reach the edges of the screen."));
    }
}

void ScreenEdgeController::showEdgeForm(const QRect &place)
{
    // The form is created on first use, and its release signal is connected to the watch only
    // then, so it is connected once.
    if (!m_form) {
        m_form = std::make_unique<EdgeForm>();
        QObject::connect(m_form.get(), &EdgeForm::winBtnReleased, &m_watch, &EdgeButtonWatch::buttonReleased);
    }
    m_form->showAt(place);
}

void ScreenEdgeController::unloadEdgeForm()
{
    // The form is hidden rather than destroyed, so the next show reuses it with its connection.
    if (m_form)
        m_form->hide();
}

void ScreenEdgeController::bringUpMainWindow()
{
    m_activation.startBringUp();
}

} // namespace rovan
