// Stand-ins for the core classes whose subsystems are not built yet: each has its final name,
// parent and kind, and no methods, so that core registration keeps its counts and order.
#pragma once

// Each class below is replaced in place by the real one when its subsystem lands:
//   the in-memory, extension, gzip and Unix-domain stream peers, PacketPeer family, socket servers,
//   HTTPClient
//   HashingContext, AESContext, X509Certificate, CryptoKey, TLSOptions, HMACContext, Crypto,
//   StreamPeerTLS, PacketPeerDTLS, DTLSServer
//   ImageFormatLoader, ImageFormatLoaderExtension, ResourceImporter, ResourceUID (class record)
//   ZMExtension, ZemloInstance, ZMExtensionManager, EngineProfiler
//   the CoreBind wrappers: Thread, Mutex, Semaphore, Logger, Geometry2D, Geometry3D,
//   ResourceLoader, ResourceSaver, Engine, ClassDB, Marshalls, EngineDebugger
//   the format handlers: ResourceFormatImporterSaver, ResourceFormatLoaderImage,
//   ResourceFormatSaverCrypto, ResourceFormatLoaderCrypto, ZMExtensionResourceLoader

#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/input/shortcut.h"
#include "core/io/image.h"
#include "core/io/ip.h"
#include "core/io/resource.h"
#include "core/io/resource_format_binary.h"
#include "core/io/resource_importer.h"
#include "core/io/translation_loader_po.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/io/stream_peer_tcp.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/optimized_translation.h"
#include "core/string/translation.h"

#define CORE_STAND_IN(m_class, m_parent) \
	class m_class : public m_parent {     \
		ZMCLASS(m_class, m_parent);       \
	}

// Stream peers whose transfers are not built: every transfer is unavailable.
#define CORE_STAND_IN_STREAM_PEER(m_class, m_parent)                                                   \
	class m_class : public m_parent {                                                                  \
		ZMCLASS(m_class, m_parent);                                                                    \
                                                                                                       \
	public:                                                                                            \
		Error put_data(const uint8_t *, int) override { return ERR_UNAVAILABLE; }                      \
		Error put_partial_data(const uint8_t *, int, int &) override { return ERR_UNAVAILABLE; }       \
		Error get_data(uint8_t *, int) override { return ERR_UNAVAILABLE; }                            \
		Error get_partial_data(uint8_t *, int, int &) override { return ERR_UNAVAILABLE; }             \
		int get_available_bytes() const override { return 0; }                                         \
	}

// Classes whose instances come from the implementation's factory: none is installed yet.
#define CORE_STAND_IN_CUSTOM(m_class, m_parent)                   \
	class m_class : public m_parent {                            \
		ZMCLASS(m_class, m_parent);                              \
                                                                 \
	public:                                                      \
		static m_class *create(bool) { return nullptr; }         \
	}

// The same, for the two classes that say so when asked without an implementation.
#define CORE_STAND_IN_CUSTOM_REPORTED(m_class, m_parent)                                         \
	class m_class : public m_parent {                                                           \
		ZMCLASS(m_class, m_parent);                                                             \
                                                                                                \
	public:                                                                                     \
		static m_class *create(bool) {                                                          \
			ERR_FAIL_V_MSG(nullptr, #m_class " is not available when the mbedtls module is disabled."); \
		}                                                                                       \
	}

// A wrapper object that its constructor publishes as its class's singleton.
#define CORE_STAND_IN_SINGLETON(m_class, m_parent)                        \
	class m_class : public m_parent {                                    \
		ZMCLASS(m_class, m_parent);                                      \
		static inline m_class *singleton = nullptr;                      \
                                                                         \
	public:                                                              \
		static m_class *get_singleton() { return singleton; }            \
		m_class() { singleton = this; }                                  \
		~m_class() override {                                            \
			if (singleton == this) {                                     \
				singleton = nullptr;                                     \
			}                                                            \
		}                                                                \
	}

CORE_STAND_IN(SocketServer, RefCounted);
CORE_STAND_IN_STREAM_PEER(StreamPeerExtension, StreamPeer);
CORE_STAND_IN_STREAM_PEER(StreamPeerBuffer, StreamPeer);
CORE_STAND_IN_STREAM_PEER(StreamPeerGZIP, StreamPeer);
CORE_STAND_IN(TCPServer, SocketServer);

// The Unix-domain peer adopts nothing until its servers exist.
class StreamPeerUDS : public StreamPeerSocket {
	ZMCLASS(StreamPeerUDS, StreamPeerSocket);

public:
	void adopt_socket(Ref<NetSocket>, const NetSocket::Address &) override {}
};
CORE_STAND_IN(UDSServer, SocketServer);
CORE_STAND_IN(PacketPeer, RefCounted);
CORE_STAND_IN(PacketPeerExtension, PacketPeer);
CORE_STAND_IN(PacketPeerStream, PacketPeer);
CORE_STAND_IN(PacketPeerUDP, PacketPeer);
CORE_STAND_IN(UDPServer, RefCounted);
CORE_STAND_IN_CUSTOM(HTTPClient, RefCounted);

CORE_STAND_IN(HashingContext, RefCounted);
CORE_STAND_IN(AESContext, RefCounted);
CORE_STAND_IN_CUSTOM(X509Certificate, Resource);
CORE_STAND_IN_CUSTOM(CryptoKey, Resource);
CORE_STAND_IN(TLSOptions, RefCounted);
CORE_STAND_IN_CUSTOM_REPORTED(HMACContext, RefCounted);
CORE_STAND_IN_CUSTOM_REPORTED(Crypto, RefCounted);
// The TLS peer is abstract: only its factory makes instances, and none is installed.
class StreamPeerTLS : public StreamPeer {
	ZMCLASS(StreamPeerTLS, StreamPeer);

public:
	static StreamPeerTLS *create(bool) { return nullptr; }
	Error put_data(const uint8_t *, int) override { return ERR_UNAVAILABLE; }
	Error put_partial_data(const uint8_t *, int, int &) override { return ERR_UNAVAILABLE; }
	Error get_data(uint8_t *, int) override { return ERR_UNAVAILABLE; }
	Error get_partial_data(uint8_t *, int, int &) override { return ERR_UNAVAILABLE; }
	int get_available_bytes() const override { return 0; }
};
CORE_STAND_IN_CUSTOM(PacketPeerDTLS, PacketPeer);
CORE_STAND_IN_CUSTOM(DTLSServer, RefCounted);

CORE_STAND_IN(ImageFormatLoader, RefCounted);
CORE_STAND_IN(ImageFormatLoaderExtension, ImageFormatLoader);
CORE_STAND_IN(ResourceImporter, RefCounted);
CORE_STAND_IN(ZMExtension, Resource);
CORE_STAND_IN(ZemloInstance, Object);
CORE_STAND_IN(EngineProfiler, RefCounted);

// The extension manager loads nothing until native extensions exist.
class ZMExtensionManager : public Object {
	ZMCLASS(ZMExtensionManager, Object);
	static inline ZMExtensionManager *singleton = nullptr;

public:
	static ZMExtensionManager *get_singleton() { return singleton; }
	ZMExtensionManager();
	~ZMExtensionManager() override;
	void load_extensions() {}
	void initialize_extensions(int32_t) {}
	void deinitialize_extensions(int32_t) {}
	// Each loaded extension's start-up, frame and shutdown callback; none is loaded.
	void run_startup_callbacks() {}
	void run_frame_callbacks() {}
	void run_shutdown_callbacks() {}
};

namespace CoreStandIn {
// The class record of ResourceUID, whose engine object lives in core/io/resource_uid.h.
class ResourceUID : public Object {
	ZMCLASS(ResourceUID, Object);
	static inline ResourceUID *singleton = nullptr;

public:
	static ResourceUID *get_singleton() { return singleton; }
	ResourceUID() { singleton = this; }
	~ResourceUID() override {
		if (singleton == this) {
			singleton = nullptr;
		}
	}
};
} // namespace CoreStandIn

namespace CoreBind {
CORE_STAND_IN(Thread, RefCounted);
CORE_STAND_IN(Mutex, RefCounted);
CORE_STAND_IN(Semaphore, RefCounted);
CORE_STAND_IN(Logger, RefCounted);
CORE_STAND_IN_SINGLETON(Geometry2D, Object);
CORE_STAND_IN_SINGLETON(Geometry3D, Object);
CORE_STAND_IN_SINGLETON(ResourceLoader, Object);
CORE_STAND_IN_SINGLETON(ResourceSaver, Object);
CORE_STAND_IN_SINGLETON(Engine, Object);
CORE_STAND_IN_SINGLETON(Marshalls, Object);
CORE_STAND_IN_SINGLETON(EngineDebugger, Object);
namespace Special {
// No singleton pointer: the registration module's own pointer is the only way to it.
CORE_STAND_IN(ClassDB, Object);
} // namespace Special
} // namespace CoreBind

// Format handlers that recognise nothing.
CORE_STAND_IN(ResourceFormatLoaderImage, ResourceFormatLoader);
CORE_STAND_IN(ResourceFormatLoaderCrypto, ResourceFormatLoader);
CORE_STAND_IN(ZMExtensionResourceLoader, ResourceFormatLoader);
CORE_STAND_IN(ResourceFormatImporterSaver, ResourceFormatSaver);
CORE_STAND_IN(ResourceFormatSaverCrypto, ResourceFormatSaver);

#undef CORE_STAND_IN
#undef CORE_STAND_IN_CUSTOM
#undef CORE_STAND_IN_STREAM_PEER
#undef CORE_STAND_IN_CUSTOM_REPORTED
#undef CORE_STAND_IN_SINGLETON
