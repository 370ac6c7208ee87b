/*
 * A plug-in factory that stores each registered class's info in both 8-bit and UTF-16 form and
 * creates instances by class ID. Registration converts whichever form it is given into the other,
 * and duplicate class IDs are rejected. moduleFactory shares one factory across the module: under
 * a lock it hands out the listed factory while its count is above zero, and otherwise makes a new
 * one. A factory whose count falls to zero deletes itself and unlists itself under the same lock,
 * so a caller never receives one that is being freed.
 */
#include "public.sdk/source/main/pluginfactory.h"

#include <cstring>
#include <mutex>
#include <new>

namespace Steinberg {

namespace {

// The factory moduleFactory hands out while it lives. The lock orders handing it out against
// its going: a factory whose count reached zero is unlisted under it before it is freed.
// Constant-initialised, so a factory released during the process's exit still finds them.
constinit std::mutex gModuleFactoryLock;
constinit CPluginFactory* gModuleFactory = nullptr;

// Clears the entry only if it is still this factory, so a newer one listed in the meantime stays.
void unlistModuleFactory(const CPluginFactory* factory) {
  std::lock_guard<std::mutex> lock(gModuleFactoryLock);
  if (gModuleFactory == factory)
    gModuleFactory = nullptr;
}

// UTF-16 to UTF-8, stopping at the terminator; always terminated within `size` bytes and
// never cutting a character in half.
void toUtf8(char8* out, int size, const char16* in, int inSize) {
  // For example, U+00E9 gives the two bytes C3 A9; a valid surrogate pair is combined into one
  // code point above 0xFFFF and written as four bytes.
  int o = 0;
  for (int i = 0; i < inSize && in[i] != 0; ++i) {
    uint32 c = in[i];
    // A lone surrogate without its partner is encoded on its own as three bytes.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < inSize && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    }
    char8 bytes[4];
    int n = 0;
    if (c < 0x80) {
      bytes[n++] = static_cast<char8>(c);
    } else if (c < 0x800) {
      bytes[n++] = static_cast<char8>(0xC0 | (c >> 6));
      bytes[n++] = static_cast<char8>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes[n++] = static_cast<char8>(0xE0 | (c >> 12));
      bytes[n++] = static_cast<char8>(0x80 | ((c >> 6) & 0x3F));
      bytes[n++] = static_cast<char8>(0x80 | (c & 0x3F));
    } else {
      bytes[n++] = static_cast<char8>(0xF0 | (c >> 18));
      bytes[n++] = static_cast<char8>(0x80 | ((c >> 12) & 0x3F));
      bytes[n++] = static_cast<char8>(0x80 | ((c >> 6) & 0x3F));
      bytes[n++] = static_cast<char8>(0x80 | (c & 0x3F));
    }
    // A character that would not fit with the terminator is dropped whole and ends the conversion;
    // for example, with size 4, "aé" fits (3 bytes) but "aéé" stops after 3.
    if (o + n > size - 1)
      break;
    std::memcpy(out + o, bytes, static_cast<size_t>(n));
    o += n;
  }
  // Zero-fills the rest of the buffer, which also terminates it.
  std::memset(out + o, 0, static_cast<size_t>(size - o));
}

PClassInfo2 narrowed(const PClassInfoW& w) {
  PClassInfo2 info;
  // Category and sub-categories are 8-bit in both forms, so they are copied and force-terminated
  // instead of converted.
  std::memcpy(info.cid, w.cid, sizeof(TUID));
  info.cardinality = w.cardinality;
  std::memcpy(info.category, w.category, sizeof(info.category));
  info.category[sizeof(info.category) - 1] = 0;
  toUtf8(info.name, PClassInfo2::kNameSize, w.name, PClassInfoW::kNameSize);
  info.classFlags = w.classFlags;
  std::memcpy(info.subCategories, w.subCategories, sizeof(info.subCategories));
  info.subCategories[sizeof(info.subCategories) - 1] = 0;
  toUtf8(info.vendor, PClassInfo2::kVendorSize, w.vendor, PClassInfoW::kVendorSize);
  toUtf8(info.version, PClassInfo2::kVersionSize, w.version, PClassInfoW::kVersionSize);
  toUtf8(info.sdkVersion, PClassInfo2::kVersionSize, w.sdkVersion, PClassInfoW::kVersionSize);
  return info;
}

PClassInfoW widened(const PClassInfo2& info8) {
  PClassInfoW w;
  w.fromAscii(info8);
  return w;
}

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

// Unlisted before the members go, so moduleFactory cannot hand it out while it is being freed.
CPluginFactory::~CPluginFactory() {
  unlistModuleFactory(this);
  setHostContext(nullptr);
}

IPluginFactory* moduleFactory(ModuleFactoryMaker make, const void* context) {
  // GetPluginFactory is a C entry point: nothing may escape into the host.
  try {
    std::lock_guard<std::mutex> lock(gModuleFactoryLock);
    // Reuses the listed factory only if its count can still be raised; a null make leaves nothing
    // listed.
    if (gModuleFactory && gModuleFactory->addRefUnlessReleased())
      return gModuleFactory;
    // None, or one whose last reference went and which is on its way out: its destructor
    // waits for this lock and then leaves the new one listed.
    gModuleFactory = make ? make(context) : nullptr;
    return gModuleFactory;
  } catch (...) {
    return nullptr;
  }
}

bool CPluginFactory::registerClass(const PClassInfo* info, FUnknownCreateFunction createFunc,
                                   void* context) {
  if (!info)
    return false;
  // The old form has no flags, sub-categories, vendor or versions, so they are registered as 0 and
  // empty.
  PClassInfo2 info8(info->cid, info->cardinality, info->category, info->name, 0, "", "", "", "");
  return addClass({info8, widened(info8), createFunc, context});
}

bool CPluginFactory::registerClass(const PClassInfo2* info, FUnknownCreateFunction createFunc,
                                   void* context) {
  if (!info)
    return false;
  return addClass({*info, widened(*info), createFunc, context});
}

bool CPluginFactory::registerClass(const PClassInfoW* info, FUnknownCreateFunction createFunc,
                                   void* context) {
  if (!info)
    return false;
  return addClass({narrowed(*info), *info, createFunc, context});
}

bool CPluginFactory::addClass(const ClassEntry& entry) {
  // Fails on a null create function or a class ID that is already registered.
  if (!entry.createFunc || isClassRegistered(FUID::fromTUID(entry.info8.cid)))
    return false;
  classes.push_back(entry);
  return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const {
  for (const ClassEntry& entry : classes)
    if (iidEqual(entry.info8.cid, cid.toTUID()))
      return true;
  return false;
}

void CPluginFactory::removeAllClasses() {
  classes.clear();
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const {
  if (index < 0 || static_cast<size_t>(index) >= classes.size())
    return nullptr;
  return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID _iid, void** obj) {
  if (!obj)
    return kInvalidArgument;
  // A request for FUnknown returns the IPluginFactory pointer.
  QUERY_INTERFACE(_iid, obj, FUnknown::iid, IPluginFactory)
  QUERY_INTERFACE(_iid, obj, IPluginFactory::iid, IPluginFactory)
  QUERY_INTERFACE(_iid, obj, IPluginFactory2::iid, IPluginFactory2)
  QUERY_INTERFACE(_iid, obj, IPluginFactory3::iid, IPluginFactory3)
  *obj = nullptr;
  return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef() {
  return static_cast<uint32>(refCount.fetch_add(1, std::memory_order_acq_rel) + 1);
}

uint32 PLUGIN_API CPluginFactory::release() {
  // The reference that brings the count to zero deletes the factory, and with it its listing.
  const int32 left = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    delete this;
    return 0;
  }
  return static_cast<uint32>(left);
}

bool CPluginFactory::addRefUnlessReleased() {
  int32 count = refCount.load(std::memory_order_acquire);
  // Raises the count only from a positive value, so a factory on its way out is never revived; a
  // failed compare_exchange_weak reloads count and tries again.
  while (count > 0)
    if (refCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
      return true;
  return false;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (!info)
    return kInvalidArgument;
  *info = factoryInfo;
  return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() {
  return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  const ClassEntry* entry = entryAt(index);
  if (!entry || !info)
    return kInvalidArgument;
  const PClassInfo2& c = entry->info8;
  *info = PClassInfo(c.cid, c.cardinality, c.category, c.name);
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  const ClassEntry* entry = entryAt(index);
  if (!entry || !info)
    return kInvalidArgument;
  *info = entry->info8;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  const ClassEntry* entry = entryAt(index);
  if (!entry || !info)
    return kInvalidArgument;
  *info = entry->infoW;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString _iid, void** obj) {
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !_iid)
    return kInvalidArgument;
  // The first entry with a matching class ID creates the object; no match gives kNoInterface.
  for (const ClassEntry& entry : classes) {
    if (!iidEqual(entry.info8.cid, cid))
      continue;
    FUnknown* instance = nullptr;
    try {
      instance = entry.createFunc(entry.context);
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    } catch (...) {
      return kInternalError;
    }
    // A create function that returns null is reported as out of memory.
    if (!instance)
      return kOutOfMemory;
    // The create function's reference is traded for the one queryInterface adds.
    const tresult result = instance->queryInterface(_iid, obj);
    instance->release();
    if (result != kResultOk)
      *obj = nullptr;
    // Any failure of queryInterface is reported as kNoInterface.
    return result == kResultOk ? kResultOk : kNoInterface;
  }
  return kNoInterface;
}

// Scanning threads may each give the context: one exchange, so every context taken is given
// back exactly once.
tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context) {
  // The new context is referenced before the swap, so passing the current one again keeps it
  // alive; null clears it and releases the old one.
  if (context)
    context->addRef();
  if (FUnknown* previous = hostContext.exchange(context, std::memory_order_acq_rel))
    previous->release();
  return kResultOk;
}

} // namespace Steinberg
