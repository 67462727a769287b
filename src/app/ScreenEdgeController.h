#pragma once

#include "activation/EdgeButtonWatch.h"

#include <memory>

namespace rovan {

class ActivationController;
class EdgeForm;
class MainCaptureHost;
struct Platform;
struct SettingsRecord;

// The screen-edge button of the running program: EdgeForm and the watch
// that shows and removes it, switched on and off by the capture loop
// ("TimerEdge"); "Clipboard" brings the main window up as the activation
// key does.
class ScreenEdgeController : private EdgeFormHost
{
public:
    // Watches the edges the settings tick.
    ScreenEdgeController(const SettingsRecord &settings, Platform &platform, MainCaptureHost &host,
                         ActivationController &activation);
    ~ScreenEdgeController() override;

    // The four edge check boxes (1 = ticked), whenever one changes.
    void setEdges(qint16 top, qint16 left, qint16 right, qint16 bottom);

private:
    void showEdgeForm(const QRect &place) override;
    void unloadEdgeForm() override;
    void bringUpMainWindow() override;

    MainCaptureHost &m_host;
    ActivationController &m_activation;
    ScreenEdges &m_edges;
    EdgeButtonWatch m_watch;
    bool m_toldUnavailable = false;
    std::unique_ptr<EdgeForm> m_form; // made when first shown
};

} // namespace rovan
