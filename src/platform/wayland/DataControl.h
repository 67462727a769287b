#pragma once

#include <QtGlobal>

struct wl_interface;
struct wl_proxy;
struct wl_registry;
struct wl_seat;

namespace rovan {

class WaylandConnection;

// The two data-control protocols, the wlroots one and its standard successor,
// have the same objects with the same requests and events in the same order;
// only their interface names (and versions) differ. The clipboard speaks to
// either through plain proxies: the protocol the compositor offers supplies
// the interfaces of the objects made, the requests are the same.
class DataControl
{
public:
    // The protocol whose manager global has this interface name, else nullptr.
    static const DataControl *forGlobal(const char *interface);

    const char *global() const { return m_global; }
    // The version to bind of a manager the compositor offers in this version.
    quint32 bindVersion(quint32 offered) const { return qMin(offered, m_maxVersion); }
    // Whether a manager bound in this version serves the primary selection.
    bool hasPrimarySelection(quint32 version) const { return version >= m_primarySince; }

    wl_proxy *bindManager(wl_registry *registry, quint32 name, quint32 version) const;
    wl_proxy *createSource(wl_proxy *manager) const;
    wl_proxy *getDevice(wl_proxy *manager, wl_seat *seat) const;

    DataControl(const char *global, const wl_interface *manager, const wl_interface *device,
                const wl_interface *source, quint32 maxVersion, quint32 primarySince);

private:
    const char *m_global;
    const wl_interface *m_manager;
    const wl_interface *m_device;
    const wl_interface *m_source;
    quint32 m_maxVersion;
    quint32 m_primarySince;
};

// What a data-control client binds on its connection: the first seat (the
// one the user works at), the manager of the preferred protocol, and the
// seat's device.
struct DataControlBinding {
    const DataControl *protocol = nullptr;
    wl_seat *seat = nullptr;
    wl_proxy *manager = nullptr;
    wl_proxy *device = nullptr;
    quint32 managerVersion = 0;
    quint32 managerName = 0; // the globals, to notice their withdrawal
    quint32 seatName = 0;

    // Binds them from the globals the connection collected; false, with
    // nothing bound, when it offers no data-control or no seat.
    bool bind(const WaylandConnection &connection);
    // Destroys what is bound.
    void release();
};

// The events of each object, in their order (the listener layout both
// protocols share).
struct DataControlDeviceListener {
    void (*dataOffer)(void *data, wl_proxy *device, wl_proxy *offer);
    void (*selection)(void *data, wl_proxy *device, wl_proxy *offer);
    void (*finished)(void *data, wl_proxy *device);
    void (*primarySelection)(void *data, wl_proxy *device, wl_proxy *offer);
};
struct DataControlSourceListener {
    void (*send)(void *data, wl_proxy *source, const char *mimeType, int fd);
    void (*cancelled)(void *data, wl_proxy *source);
};
struct DataControlOfferListener {
    void (*offer)(void *data, wl_proxy *offer, const char *mimeType);
};

void listenToDevice(wl_proxy *device, const DataControlDeviceListener *listener, void *data);
void listenToSource(wl_proxy *source, const DataControlSourceListener *listener, void *data);
void listenToOffer(wl_proxy *offer, const DataControlOfferListener *listener, void *data);

// The requests, the same in both protocols.
void setSelection(wl_proxy *device, wl_proxy *source);
void setPrimarySelection(wl_proxy *device, wl_proxy *source);
void offerType(wl_proxy *source, const char *mimeType);
void receiveType(wl_proxy *offer, const char *mimeType, int fd);
void destroyManager(wl_proxy *manager);
void destroyDevice(wl_proxy *device);
void destroySource(wl_proxy *source);
void destroyOffer(wl_proxy *offer);

} // namespace rovan
