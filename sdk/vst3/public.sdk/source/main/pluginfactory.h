// The plug-in side's class factory: the factory information and one record per class, each
// with the function that creates its objects. A module keeps one factory, made by its
// GetPluginFactory (through moduleFactory below) on the first call and freed when the host
// releases the last reference.
//
// Threads: hosts call a factory from any thread. Its classes are registered before it is
// handed out and only read afterwards; its reference count and host context are atomic.
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg {

// Makes one object and returns it with one reference for the caller; `context` is the value
// given at registration.
using FUnknownCreateFunction = FUnknown* (*)(void* context);

class CPluginFactory;

// Makes the module's factory with its classes registered, or gives null; `context` is the
// value given to moduleFactory.
using ModuleFactoryMaker = CPluginFactory* (*)(const void* context);

class CPluginFactory : public IPluginFactory3 {
public:
  explicit CPluginFactory(const PFactoryInfo& info);
  virtual ~CPluginFactory();

  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

  // Each adds one class, in host-visible order. False, and nothing added, when the record is
  // null, the create function is null or the class ID is already registered.
  bool registerClass(const PClassInfo* info, FUnknownCreateFunction createFunc,
                     void* context = nullptr);
  bool registerClass(const PClassInfo2* info, FUnknownCreateFunction createFunc,
                     void* context = nullptr);
  bool registerClass(const PClassInfoW* info, FUnknownCreateFunction createFunc,
                     void* context = nullptr);

  bool isClassRegistered(const FUID& cid) const;
  void removeAllClasses();

  // FUnknown: answers IPluginFactory, IPluginFactory2, IPluginFactory3 and FUnknown.
  tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  // IPluginFactory
  tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
  int32 PLUGIN_API countClasses() override;
  tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
  // kNoInterface (and *obj null) for an unknown class or an interface the object lacks;
  // a create function that fails or throws gives kOutOfMemory / kInternalError, and no
  // exception reaches the host.
  tresult PLUGIN_API createInstance(FIDString cid, FIDString _iid, void** obj) override;

  // IPluginFactory2
  tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;

  // IPluginFactory3
  tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  // Keeps a reference to the host's context until replaced or the factory goes.
  tresult PLUGIN_API setHostContext(FUnknown* context) override;

protected:
  // One registered class, kept in both the 8-bit and the UTF-16 form so that every
  // getClassInfo variant answers from the record as registered.
  struct ClassEntry {
    PClassInfo2 info8;
    PClassInfoW infoW;
    FUnknownCreateFunction createFunc;
    void* context;
  };

  bool addClass(const ClassEntry& entry);
  const ClassEntry* entryAt(int32 index) const;

  PFactoryInfo factoryInfo;
  std::vector<ClassEntry> classes;
  std::atomic<FUnknown*> hostContext{nullptr};

private:
  friend IPluginFactory* moduleFactory(ModuleFactoryMaker make, const void* context);
  // One more reference unless the last one is already gone (the factory is being deleted).
  bool addRefUnlessReleased();

  std::atomic<int32> refCount{1};
};

// The module's one factory with one reference for the caller: what GetPluginFactory returns.
// The first call, and the first after the host released the last reference, makes it with
// `make`; every other call gets the factory that lives. Safe on any thread, also while another
// thread releases the last reference: the caller then gets a new factory, never the one being
// deleted. Null when `make` gives null or throws.
IPluginFactory* moduleFactory(ModuleFactoryMaker make, const void* context = nullptr);

} // namespace Steinberg
