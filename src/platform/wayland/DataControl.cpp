/*
 * Drives the wlroots and the standard Wayland data-control protocols through one set of functions.
 * There is one DataControl instance per protocol. Each holds its global name, its interfaces, the
 * highest version bound and the version that brings the primary selection. forGlobal picks the
 * instance that matches an advertised global. DataControlBinding::bind then binds the seat and the
 * manager and gets the data device, and release destroys them. The free functions send requests by
 * the wlroots opcodes, which the static_asserts prove equal for both protocols.
 */
#include "DataControl.h"

#include "WaylandConnection.h"
#include "platform/BackendChoice.h"

#include "ext-data-control-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>

namespace rovan {

// One code path serves both protocols only while their requests and events
// keep the same numbers and listeners the same layout.
static_assert(ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE == EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE);
static_assert(ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE == EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE);
static_assert(ZWLR_DATA_CONTROL_MANAGER_V1_DESTROY == EXT_DATA_CONTROL_MANAGER_V1_DESTROY);
static_assert(ZWLR_DATA_CONTROL_DEVICE_V1_SET_SELECTION == EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION);
static_assert(ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION == EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION);
static_assert(ZWLR_DATA_CONTROL_DEVICE_V1_DESTROY == EXT_DATA_CONTROL_DEVICE_V1_DESTROY);
static_assert(ZWLR_DATA_CONTROL_SOURCE_V1_OFFER == EXT_DATA_CONTROL_SOURCE_V1_OFFER);
static_assert(ZWLR_DATA_CONTROL_SOURCE_V1_DESTROY == EXT_DATA_CONTROL_SOURCE_V1_DESTROY);
static_assert(ZWLR_DATA_CONTROL_OFFER_V1_RECEIVE == EXT_DATA_CONTROL_OFFER_V1_RECEIVE);
static_assert(ZWLR_DATA_CONTROL_OFFER_V1_DESTROY == EXT_DATA_CONTROL_OFFER_V1_DESTROY);
// Equal sizes mean an equal number of event slots, so one listener struct can be handed to a proxy
// of either protocol.
static_assert(sizeof(DataControlDeviceListener) == sizeof(zwlr_data_control_device_v1_listener) &&
              sizeof(DataControlDeviceListener) == sizeof(ext_data_control_device_v1_listener));
static_assert(sizeof(DataControlSourceListener) == sizeof(zwlr_data_control_source_v1_listener) &&
              sizeof(DataControlSourceListener) == sizeof(ext_data_control_source_v1_listener));
static_assert(sizeof(DataControlOfferListener) == sizeof(zwlr_data_control_offer_v1_listener) &&
              sizeof(DataControlOfferListener) == sizeof(ext_data_control_offer_v1_listener));

namespace {

// The wlroots protocol brings the primary selection in version 2; the
// standard one has it from the start.
const DataControl kWlr(kDataControlGlobal, &zwlr_data_control_manager_v1_interface,
                       &zwlr_data_control_device_v1_interface, &zwlr_data_control_source_v1_interface, 2, 2);
// The standard protocol is bound at version 1, which already has the primary selection.
const DataControl kExt(kExtDataControlGlobal, &ext_data_control_manager_v1_interface,
                       &ext_data_control_device_v1_interface, &ext_data_control_source_v1_interface, 1, 1);

// WL_MARSHAL_FLAG_DESTROY sends the destroy request and frees the proxy in one call, so the proxy
// must not be used afterwards. The interface is null because no new object is created.
void destroyWith(wl_proxy *proxy, quint32 opcode)
{
    wl_proxy_marshal_flags(proxy, opcode, nullptr, wl_proxy_get_version(proxy), WL_MARSHAL_FLAG_DESTROY);
}

// wl_proxy_add_listener takes a table of function pointers. The cast lets any of the three
// listener structs pass as that table.
template <typename Listener>
void listen(wl_proxy *proxy, const Listener *listener, void *data)
{
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<Listener *>(listener)), data);
}

} // namespace

DataControl::DataControl(const char *global, const wl_interface *manager, const wl_interface *device,
                         const wl_interface *source, quint32 maxVersion, quint32 primarySince)
    : m_global(global), m_manager(manager), m_device(device), m_source(source), m_maxVersion(maxVersion),
      m_primarySince(primarySince)
{}

// Matches the advertised interface name exactly. It returns null for a name that neither protocol
// uses.
const DataControl *DataControl::forGlobal(const char *interface)
{
    for (const DataControl *protocol : {&kExt, &kWlr}) {
        if (std::strcmp(interface, protocol->m_global) == 0)
            return protocol;
    }
    return nullptr;
}

wl_proxy *DataControl::bindManager(wl_registry *registry, quint32 name, quint32 version) const
{
    return static_cast<wl_proxy *>(wl_registry_bind(registry, name, m_manager, version));
}

wl_proxy *DataControl::createSource(wl_proxy *manager) const
{
    // The null argument fills the new_id slot. m_source makes the new proxy an object of this
    // protocol's source interface.
    return wl_proxy_marshal_flags(manager, ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE, m_source,
                                  wl_proxy_get_version(manager), 0, nullptr);
}

wl_proxy *DataControl::getDevice(wl_proxy *manager, wl_seat *seat) const
{
    // The new_id slot comes first, then the seat the device follows.
    return wl_proxy_marshal_flags(manager, ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE, m_device,
                                  wl_proxy_get_version(manager), 0, nullptr, seat);
}

// Returns false before binding anything when the chosen manager or the seat is not advertised, so
// a failed bind leaves nothing to release.
bool DataControlBinding::bind(const WaylandConnection &connection)
{
    QStringList interfaces;
    for (const WaylandConnection::Global &global : connection.globals())
        interfaces.append(global.interface);
    // The Latin-1 bytes are kept in a named array so that constData stays valid across both
    // lookups and forGlobal.
    const QByteArray chosen = dataControlGlobal(interfaces).toLatin1();
    const auto *managerGlobal = connection.global(chosen.constData());
    const auto *seatGlobal = connection.global(kSeatGlobal);
    if (!managerGlobal || !seatGlobal)
        return false;
    protocol = DataControl::forGlobal(chosen.constData());
    managerName = managerGlobal->name;
    seatName = seatGlobal->name;
    // The seat is bound before the device is requested, because getDevice sends it.
    seat = static_cast<wl_seat *>(wl_registry_bind(connection.registry(), seatName, &wl_seat_interface, 1));
    managerVersion = protocol->bindVersion(managerGlobal->version);
    manager = protocol->bindManager(connection.registry(), managerName, managerVersion);
    device = protocol->getDevice(manager, seat);
    return true;
}

// Destroys in the reverse order of creation, the device first and the seat last. It then resets
// the binding, so a second release does nothing and bind can run again.
void DataControlBinding::release()
{
    if (device)
        destroyDevice(device);
    if (manager)
        destroyManager(manager);
    if (seat)
        wl_seat_destroy(seat);
    *this = {};
}

// Typed entry points that tie each kind of proxy to its matching listener struct.
void listenToDevice(wl_proxy *device, const DataControlDeviceListener *listener, void *data)
{
    listen(device, listener, data);
}

void listenToSource(wl_proxy *source, const DataControlSourceListener *listener, void *data)
{
    listen(source, listener, data);
}

void listenToOffer(wl_proxy *offer, const DataControlOfferListener *listener, void *data)
{
    listen(offer, listener, data);
}

void setSelection(wl_proxy *device, wl_proxy *source)
{
    wl_proxy_marshal_flags(device, ZWLR_DATA_CONTROL_DEVICE_V1_SET_SELECTION, nullptr, wl_proxy_get_version(device),
                           0, source);
}

// On the wlroots manager this request exists only from version 2 (primarySince), so the device
// must come from a manager bound at that version or later.
void setPrimarySelection(wl_proxy *device, wl_proxy *source)
{
    wl_proxy_marshal_flags(device, ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION, nullptr,
                           wl_proxy_get_version(device), 0, source);
}

void offerType(wl_proxy *source, const char *mimeType)
{
    wl_proxy_marshal_flags(source, ZWLR_DATA_CONTROL_SOURCE_V1_OFFER, nullptr, wl_proxy_get_version(source), 0,
                           mimeType);
}

// The selection's owner writes the data of that MIME type into fd, and the caller reads it from
// the other end.
void receiveType(wl_proxy *offer, const char *mimeType, int fd)
{
    wl_proxy_marshal_flags(offer, ZWLR_DATA_CONTROL_OFFER_V1_RECEIVE, nullptr, wl_proxy_get_version(offer), 0,
                           mimeType, fd);
}

// Each destroy sends the protocol's destroy request and frees the proxy.
void destroyManager(wl_proxy *manager)
{
    destroyWith(manager, ZWLR_DATA_CONTROL_MANAGER_V1_DESTROY);
}

void destroyDevice(wl_proxy *device)
{
    destroyWith(device, ZWLR_DATA_CONTROL_DEVICE_V1_DESTROY);
}

void destroySource(wl_proxy *source)
{
    destroyWith(source, ZWLR_DATA_CONTROL_SOURCE_V1_DESTROY);
}

void destroyOffer(wl_proxy *offer)
{
    destroyWith(offer, ZWLR_DATA_CONTROL_OFFER_V1_DESTROY);
}

} // namespace rovan
