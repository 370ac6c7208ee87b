// The plug-in factory class in process: registration, the three class-record forms, creation
// failures, and the module's one factory.
#include "public.sdk/source/main/pluginfactory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "tests/hosts/vst3/HostObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace {

using namespace Steinberg;

// Two distinct class IDs. The tests register classes under them and look the classes up by them
// again.
const FUID kFirst(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const FUID kSecond(0x55555555, 0x66666666, 0x77777777, 0x88888888);

// A minimal plug-in object whose reference counting comes from HostObject. The static alive
// counter rises in the constructor and falls in the destructor, so a test can see whether an
// object the factory made has been destroyed.
class Thing : public orvane::testhost::HostObject<IPluginBase> {
public:
  static int alive;
  Thing() { ++alive; }
  ~Thing() override { --alive; }
  tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
  tresult PLUGIN_API terminate() override { return kResultOk; }
};
int Thing::alive = 0;

// Creation function that returns the new object through its IPluginBase base, so the FUnknown
// pointer the factory receives is that interface.
FUnknown* makeThing(void*) {
  return static_cast<IPluginBase*>(new Thing);
}
// Creation function that yields no object; createInstance turns this into kOutOfMemory.
FUnknown* makeNothing(void*) {
  return nullptr;
}
// Creation function that throws; the factory must catch the exception and report kInternalError
// instead.
FUnknown* makeThrowing(void*) {
  throw std::runtime_error("cannot");
}

class FactoryTest : public ::testing::Test {
protected:
  // Each test starts with a fresh factory holding one reference. The kUnicode flag given here is
  // what getFactoryInfo reports back as flags.
  FactoryTest()
      : factory(new CPluginFactory(
            PFactoryInfo("Quenmark", "https://example", "a@b.c", PFactoryInfo::kUnicode))) {}
  // Some tests release the factory themselves and set it to null, so only a remaining factory is
  // released here.
  ~FactoryTest() override {
    if (factory)
      factory->release();
  }

  // Builds a class record with the given ID and name. Every other field is fixed, so tests can
  // check subCategories "Fx|EQ" and sdkVersion "VST 3.6.5" coming back through other record forms.
  PClassInfo2 record(const FUID& id, const char* name) {
    return PClassInfo2(id.toTUID(), PClassInfo::kManyInstances, "Audio Module Class", name, 1,
                       "Fx|EQ", "", "1.1", "VST 3.6.5");
  }

  CPluginFactory* factory;
};

// A second record with an ID already registered is refused. So are a null creation function and a
// null record. The count stays at 2, and index 1 is the class registered second.
TEST_F(FactoryTest, RegistersClassesInOrderAndRefusesDuplicates) {
  const PClassInfo2 first = record(kFirst, "First");
  const PClassInfo2 second = record(kSecond, "Second");
  EXPECT_TRUE(factory->registerClass(&first, makeThing));
  EXPECT_TRUE(factory->registerClass(&second, makeThing));
  EXPECT_FALSE(factory->registerClass(&first, makeThing)); // same class ID
  EXPECT_FALSE(factory->registerClass(&second, nullptr));
  EXPECT_FALSE(factory->registerClass(static_cast<const PClassInfo2*>(nullptr), makeThing));
  EXPECT_EQ(factory->countClasses(), 2);
  EXPECT_TRUE(factory->isClassRegistered(kSecond));

  PClassInfo info;
  ASSERT_EQ(factory->getClassInfo(1, &info), kResultOk);
  EXPECT_STREQ(info.name, "Second");
  EXPECT_TRUE(iidEqual(info.cid, kSecond.toTUID()));
  PFactoryInfo factoryInfo;
  ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
  EXPECT_STREQ(factoryInfo.vendor, "Quenmark");
  // 16 is the value of the kUnicode flag that the constructor passed in.
  EXPECT_EQ(factoryInfo.flags, 16);
}

// One record goes in as 8-bit strings and one as UTF-16. Each is then read back in the other form,
// so the factory must convert the strings in both directions.
TEST_F(FactoryTest, EveryRecordFormAnswersFromTheRegisteredOne) {
  const PClassInfo2 ascii = record(kFirst, "Orvane EQ");
  factory->registerClass(&ascii, makeThing);
  PClassInfoW wide;
  std::memcpy(wide.cid, kSecond.toTUID(), 16);
  wide.cardinality = PClassInfo::kManyInstances;
  std::strcpy(wide.category, "Audio Module Class");
  std::u16string name = u"Égaliseur \u266B";
  std::copy(name.begin(), name.end(), wide.name);
  std::strcpy(wide.subCategories, "Fx");
  std::u16string version = u"1.1";
  std::copy(version.begin(), version.end(), wide.version);
  factory->registerClass(&wide, makeThing);

  PClassInfoW gotW;
  // Index 0 is the 8-bit record read as wide. Name and sdkVersion are widened, while subCategories
  // stays an 8-bit field in both forms.
  ASSERT_EQ(factory->getClassInfoUnicode(0, &gotW), kResultOk);
  EXPECT_EQ(std::u16string(gotW.name), u"Orvane EQ");
  EXPECT_EQ(std::u16string(gotW.sdkVersion), u"VST 3.6.5");
  EXPECT_STREQ(gotW.subCategories, "Fx|EQ");

  PClassInfo2 got2;
  ASSERT_EQ(factory->getClassInfo2(1, &got2), kResultOk);
  EXPECT_EQ(std::string(got2.name), "\xC3\x89galiseur \xE2\x99\xAB"); // UTF-8
  EXPECT_STREQ(got2.version, "1.1");
  EXPECT_STREQ(got2.subCategories, "Fx");
  // With two classes registered, only indices 0 and 1 are valid. Index 2 and the negative index -1
  // are both out of range.
  EXPECT_EQ(factory->getClassInfo2(2, &got2), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfoUnicode(-1, &gotW), kInvalidArgument);
}

TEST_F(FactoryTest, CreationFailuresReachTheHostAsCodesNotExceptions) {
  const PClassInfo2 thing = record(kFirst, "Thing");
  const PClassInfo2 broken = record(kSecond, "Broken");
  factory->registerClass(&thing, makeThing);
  factory->registerClass(&broken, makeThrowing);

  void* obj = nullptr;
  // After creation alive is 1, and one release brings it to 0. The pointer handed out therefore
  // holds the only reference to the object.
  ASSERT_EQ(factory->createInstance(kFirst.toTUID(), IPluginBase::iid.toTUID(), &obj), kResultOk);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(Thing::alive, 1);
  static_cast<IPluginBase*>(obj)->release();
  EXPECT_EQ(Thing::alive, 0);

  // An interface the object lacks: refused, and the object made on the way is gone.
  obj = reinterpret_cast<void*>(1);
  // obj was set to a non-null marker first, so the nullptr check proves the factory clears the out
  // pointer on failure.
  EXPECT_EQ(factory->createInstance(kFirst.toTUID(), Vst::IComponent::iid.toTUID(), &obj),
            kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(Thing::alive, 0);

  // The throwing maker's exception stops inside createInstance, which reports kInternalError and
  // leaves obj null.
  EXPECT_EQ(factory->createInstance(kSecond.toTUID(), IPluginBase::iid.toTUID(), &obj),
            kInternalError);
  EXPECT_EQ(obj, nullptr);
  // A null class ID or a null out pointer is rejected before any creation function runs.
  EXPECT_EQ(factory->createInstance(nullptr, IPluginBase::iid.toTUID(), &obj), kInvalidArgument);
  EXPECT_EQ(factory->createInstance(kFirst.toTUID(), IPluginBase::iid.toTUID(), nullptr),
            kInvalidArgument);

  // A third ID whose maker returns nothing.
  const PClassInfo2 empty = record(FUID(9, 9, 9, 9), "Empty");
  factory->registerClass(&empty, makeNothing);
  EXPECT_EQ(factory->createInstance(FUID(9, 9, 9, 9).toTUID(), IPluginBase::iid.toTUID(), &obj),
            kOutOfMemory);
}

// FUnknown and the three factory interfaces each succeed and add a reference, which is released at
// once. An unrelated interface is refused, and the out pointer is cleared.
TEST_F(FactoryTest, AnswersItsThreeFactoryInterfaces) {
  for (const FUID* id :
       {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(factory->queryInterface(id->toTUID(), &obj), kResultOk);
    static_cast<FUnknown*>(obj)->release();
  }
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->queryInterface(Vst::IComponent::iid.toTUID(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

// The module's factory as GetPluginFactory hands it out (the calls from several threads at
// once are the race tests' part, on the shipped bundles).
int modulesMade = 0;
// Counts its calls, so a test can tell whether moduleFactory built a new factory or handed out the
// existing one. The vendor comes from the context pointer given to moduleFactory.
CPluginFactory* makeModuleFactory(const void* vendor) {
  ++modulesMade;
  return new CPluginFactory(
      PFactoryInfo(static_cast<const char*>(vendor), "", "", PFactoryInfo::kUnicode));
}

// Returns the factory's vendor, or a fixed marker string if getFactoryInfo fails.
std::string vendorOf(IPluginFactory* factory) {
  PFactoryInfo info;
  return factory->getFactoryInfo(&info) == kResultOk ? info.vendor : "(no answer)";
}

TEST_F(FactoryTest, ModuleFactoryLivesUntilItsLastReleaseAndIsMadeAgainAfter) {
  // The counter is global and another test also calls this maker, so it is reset here first.
  modulesMade = 0;
  IPluginFactory* first = moduleFactory(&makeModuleFactory, "Quenmark");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(moduleFactory(&makeModuleFactory, "Other"), first);
  EXPECT_EQ(modulesMade, 1);
  // A factory the module did not hand out goes without touching the module's.
  factory->release();
  factory = nullptr;
  EXPECT_EQ(moduleFactory(&makeModuleFactory, "Other"), first);
  // Each of the three moduleFactory calls returned one reference, so the count falls from 3 to 2,
  // 1 and then 0. After the last release the next call runs the maker again with the new vendor.
  EXPECT_EQ(first->release(), 2u);
  EXPECT_EQ(first->release(), 1u);
  EXPECT_EQ(first->release(), 0u);

  IPluginFactory* again = moduleFactory(&makeModuleFactory, "Again");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(modulesMade, 2);
  EXPECT_EQ(vendorOf(again), "Again");
  EXPECT_EQ(again->release(), 0u);
}

// A null maker, a maker that returns null and a maker that throws each give null. A later call
// with a working maker still succeeds, so a failed attempt leaves nothing behind.
TEST_F(FactoryTest, NoModuleFactoryWhenTheMakerGivesNoneOrThrows) {
  EXPECT_EQ(moduleFactory(nullptr), nullptr);
  EXPECT_EQ(moduleFactory([](const void*) -> CPluginFactory* { return nullptr; }), nullptr);
  EXPECT_EQ(moduleFactory([](const void*) -> CPluginFactory* { throw std::bad_alloc(); }), nullptr);
  IPluginFactory* made = moduleFactory(&makeModuleFactory, "Quenmark");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(vendorOf(made), "Quenmark");
  made->release();
}

TEST_F(FactoryTest, KeepsAReferenceToTheHostContext) {
  auto* host = new Thing;
  factory->setHostContext(host);
  // The host object starts with one reference, and setHostContext adds a second. Passing null
  // drops it, and releasing the factory drops the one it held after the later call.
  EXPECT_EQ(host->referenceCount(), 2u);
  factory->setHostContext(nullptr);
  EXPECT_EQ(host->referenceCount(), 1u);
  factory->setHostContext(host);
  factory->release();
  factory = nullptr;
  EXPECT_EQ(host->referenceCount(), 1u);
  host->release();
}

} // namespace
