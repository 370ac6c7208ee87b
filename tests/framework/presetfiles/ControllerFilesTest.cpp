// The controller's preset files: what it writes, byte for byte, assembled here by hand from the
// layouts (or read by Python's readers); round trips of the current state, of every preset and
// of the bank; and every reader refusing a short, foreign or inconsistent file with nothing
// changed - values, host objects, presets, the controller's own state and the host.
#include "framework/AuPresetFile.h"
#include "framework/Base64.h"
#include "framework/Base64Text.h"
#include "framework/FxpFile.h"
#include "framework/TfxFile.h"
#include "framework/Vst3PresetFile.h"

#include "support/TestController.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace presetfiles;

// ---- the inner blocks, by hand ----

void LE32(FileBytes& b, uint32_t v) {
  // Writes the least significant byte first, the order of every field inside the framework's
  // blocks: 0x010203 becomes 03 02 01 00.
  for (int i = 0; i < 4; ++i)
    b.push_back(uint8_t(v >> (8 * i)));
}

// Writes the most significant byte first, the order of the fxp and fxb outer fields and of the tfx
// header words: 0x010203 becomes 00 01 02 03.
void BE32(FileBytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i)
    b.push_back(uint8_t(v >> (8 * i)));
}

// The double's bits are copied through memcpy rather than cast, then written as the low word and
// the high word, each little-endian, so the eight bytes come out little-endian whatever the host's
// order.
void F64(FileBytes& b, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  LE32(b, uint32_t(bits));
  LE32(b, uint32_t(bits >> 32));
}

// Raw characters only: no length and no terminator, which callers add themselves where a layout
// needs them.
void Text(FileBytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
}

// The eight bytes that every processor block, controller block, fxp chunk and fxb chunk begins
// with; the refusal tests flip byte 0 and rewrite byte 6 of this to build files with no header and
// with another framework version.
void Header(FileBytes& b) {
  const uint8_t magic[] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x02, 0x00};
  b.insert(b.end(), magic, magic + 8);
}

// The same version in two forms: the inner chunks carry the word, while the fxp effect-version
// field and the tfx header carry the decimal number (see the expected images below).
constexpr uint32_t kVersionWord = 0x010203;
constexpr uint32_t kDecimalVersion = 10203;

// Version word, then the stored values of the version that wrote the chunk.
FileBytes ProcChunkOf(uint32_t versionWord, const std::vector<double>& values) {
  FileBytes b;
  LE32(b, versionWord);
  for (double v : values)
    F64(b, v);
  return b;
}

// This version's: gain, steps, mode and mute (the meter is read-only and not stored).
FileBytes ProcChunk(double gain, double steps, double mode, double mute) {
  return ProcChunkOf(kVersionWord, {gain, steps, mode, mute});
}

// Eight bytes: version word, then the colour as its two's-complement bits. The version-word
// argument lets a test pair a controller chunk with a processor chunk of a different version.
FileBytes CtrlChunk(int32_t colour, uint32_t versionWord = kVersionWord) {
  FileBytes b;
  LE32(b, versionWord);
  LE32(b, uint32_t(colour));
  return b;
}

// Header (8), a zero bypass word (4) and the chunk: 48 bytes for kSavedProc. This is the processor
// state a VST 3 host stores.
FileBytes ProcBlock(const FileBytes& procChunk) {
  FileBytes b;
  Header(b);
  LE32(b, 0); // bypass word
  b.insert(b.end(), procChunk.begin(), procChunk.end());
  return b;
}

// Header and chunk with no bypass word, so 16 bytes for kSavedCtrl.
FileBytes CtrlBlock(const FileBytes& ctrlChunk) {
  FileBytes b;
  Header(b);
  b.insert(b.end(), ctrlChunk.begin(), ctrlChunk.end());
  return b;
}

FileBytes Concat(std::initializer_list<FileBytes> parts) {
  FileBytes b;
  for (const FileBytes& p : parts)
    b.insert(b.end(), p.begin(), p.end());
  return b;
}

// Copies a heap buffer into a byte vector so that it can be compared with the hand-built images.
FileBytes ChunkOf(const KIT_HeapBuf& buf) {
  return FileBytes(buf.Bytes(), buf.Bytes() + buf.GetSize());
}

// The state the tests save: every stored parameter away from its default.
void SetSavedState(TestController& c) {
  c.GetParam(kGain)->Set(-6.5);
  c.GetParam(kSteps)->Set(3);
  c.GetParam(kMode)->Set(2);
  c.GetParam(kMute)->Set(1);
  c.colour = 42;
}
// The chunks the controller must write after SetSavedState: 36 bytes and 8 bytes.
const FileBytes kSavedProc = ProcChunk(-6.5, 3, 2, 1);
const FileBytes kSavedCtrl = CtrlChunk(42);

// Each value differs from SetSavedState's, so a load that leaves any field untouched shows up in
// ExpectSavedState.
void SetOtherState(TestController& c) {
  c.GetParam(kGain)->Set(11.0);
  c.GetParam(kSteps)->Set(8);
  c.GetParam(kMode)->Set(0);
  c.GetParam(kMute)->Set(0);
  c.colour = 5;
}

void ExpectSavedState(const TestController& c) {
  // Values() lists gain, steps, mode, mute and then the meter; the trailing 0.0 is the meter,
  // which no file carries.
  EXPECT_EQ(c.Values(), (std::vector<double>{-6.5, 3, 2, 1, 0.0}));
  EXPECT_EQ(c.colour, 42);
}

// ---- the five kinds, as a table ----

struct Kind {
  const char* name;
  const char* extension;
  std::function<bool(TestController&, const char* path)> saveCurrent;
  std::function<bool(TestController&, const char* folder)> savePresets;
  std::function<bool(TestController&, const char* path)> load;
};

// Built once on first use and shared by every test. The tfx writers take a category argument,
// fixed here at 3.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"fxp", ".fxp",
       [](TestController& c, const char* p) { return c.SaveProgramAsFXP("My Sound", p); },
       [](TestController& c, const char* f) { return c.SavePresetsAsFXPs(f); },
       [](TestController& c, const char* p) { return c.LoadProgramFromFXP(p); }},
      {"vstpreset", ".vstpreset",
       [](TestController& c, const char* p) { return c.SaveProgramAsVST3Preset(p); },
       [](TestController& c, const char* f) { return c.SavePresetsAsVST3Presets(f); },
       [](TestController& c, const char* p) { return c.LoadProgramFromVST3Preset(p); }},
      {"aupreset", ".aupreset",
       [](TestController& c, const char* p) { return c.SaveProgramAsAUPreset("My Sound", p); },
       [](TestController& c, const char* f) { return c.SavePresetsAsAUPresets(f); },
       [](TestController& c, const char* p) { return c.LoadProgramFromAUPreset(p); }},
      {"tfx", ".tfx",
       [](TestController& c, const char* p) { return c.SaveProgramAsTFX("My Sound", p, 3); },
       [](TestController& c, const char* f) { return c.SavePresetsAsTFX(f, 3); },
       [](TestController& c, const char* p) { return c.LoadProgramFromTFX(p); }},
  };
  return kinds;
}

// ---- what is written ----

TEST(ProgramFiles, TheFxpHoldsTheCurrentStateInTheProgramLayout) {
  // Expected image: "CcnK", the byte count that follows, "FPCh", four big-endian words (fxp format
  // version 1, unique ID, decimal version, 4 stored values), a 28-byte name field and the
  // length-prefixed chunk.
  Rig rig;
  TempDir dir;
  SetSavedState(*rig.controller);
  ASSERT_TRUE(rig.controller->SaveProgramAsFXP("A name longer than twenty-seven",
                                               dir.File("p.fxp").c_str()));

  FileBytes chunk;
  Header(chunk);
  // The fxp chunk holds the framework header and both chunks back to back: 8 + 36 + 8 = 52 bytes.
  chunk = Concat({chunk, kSavedProc, kSavedCtrl});
  FileBytes expected;
  Text(expected, "CcnK");
  // The count after the size field: "FPCh" (4) + four words (16) + name (28) + chunk length (4) =
  // 52, plus the chunk.
  BE32(expected, uint32_t(52 + chunk.size()));
  Text(expected, "FPCh");
  for (uint32_t v : {1u, uint32_t(kUniqueID), kDecimalVersion, 4u})
    BE32(expected, v);
  // The name is cut to 27 characters so that the terminating zero still fits the 28-byte field.
  Text(expected, "A name longer than twenty-s");
  expected.push_back(0);
  BE32(expected, uint32_t(chunk.size()));
  expected = Concat({expected, chunk});
  EXPECT_EQ(Hex(ReadBytes(dir.File("p.fxp"))), Hex(expected));
}

// Expected tfx image: six big-endian words each followed by four zero bytes (48 bytes), the name
// padded with zeros up to offset 80, two size entries to offset 96, then each block after its own
// little-endian length.
TEST(ProgramFiles, TheTfxHoldsTheBlocksBehindItsFixedHeader) {
  Rig rig;
  TempDir dir;
  SetSavedState(*rig.controller);
  ASSERT_TRUE(rig.controller->SaveProgramAsTFX("Tape", dir.File("p.tfx").c_str(), 9));
  const FileBytes proc = ProcBlock(kSavedProc), ctrl = CtrlBlock(kSavedCtrl);
  FileBytes expected;
  // The first word is the whole file's length: 96 + 4 + 48 + 4 + 16 = 168 for the saved state. The
  // rest are the decimal version, maker ID, unique ID, the category passed in (9) and the unique
  // ID again.
  for (uint32_t v : {uint32_t(96 + 4 + proc.size() + 4 + ctrl.size()), kDecimalVersion,
                     uint32_t(kMakerID), uint32_t(kUniqueID), 9u, uint32_t(kUniqueID)}) {
    BE32(expected, v);
    LE32(expected, 0);
  }
  Text(expected, "Tape");
  expected.resize(80, 0);
  // Each size entry counts its block's four-byte length prefix as well.
  for (size_t size : {4 + proc.size(), 4 + ctrl.size()}) {
    LE32(expected, uint32_t(size));
    LE32(expected, 0);
  }
  LE32(expected, uint32_t(proc.size()));
  expected = Concat({expected, proc});
  LE32(expected, uint32_t(ctrl.size()));
  expected = Concat({expected, ctrl});
  EXPECT_EQ(Hex(ReadBytes(dir.File("p.tfx"))), Hex(expected));
}

// Checked through Python's reader instead of by hand: a 48-byte header, then each block stored
// after a four-byte length, then the info XML and finally the chunk list.
TEST(ProgramFiles, PythonReadsTheVst3PresetAsTheCurrentState) {
  Rig rig;
  TempDir dir;
  SetSavedState(*rig.controller);
  ASSERT_TRUE(rig.controller->SaveProgramAsVST3Preset(dir.File("p.vstpreset").c_str()));
  const FileBytes proc = ProcBlock(kSavedProc), ctrl = CtrlBlock(kSavedCtrl);
  const std::string info = Vst3PresetInfoXml("Orvane Preset Files", "Fx|EQ");
  // With the saved state's 48-byte processor block and 16-byte controller block, Cont starts at 48
  // + 4 + 48 = 100 and Info at 100 + 4 + 16 = 120; the list follows the info text.
  const size_t contAt = 48 + 4 + proc.size(), infoAt = contAt + 4 + ctrl.size();
  const size_t listAt = infoAt + info.size();
  EXPECT_EQ(DescribeWithPython("vstpreset", dir.File("p.vstpreset")),
            "header: VST3 1 5A1B2C3D4E5F60718293A4B5C6D7E8F9 " + std::to_string(listAt) + "\n" +
                "list: List Comp@48+" + std::to_string(4 + proc.size()) + " Cont@" +
                std::to_string(contAt) + "+" + std::to_string(4 + ctrl.size()) + " Info@" +
                std::to_string(infoAt) + "+" + std::to_string(info.size()) + "\n" +
                "Comp: " + std::to_string(proc.size()) + " " + Hex(proc) + "\n" +
                "Cont: " + std::to_string(ctrl.size()) + " " + Hex(ctrl) + "\n" +
                "Info: MetaInfo MediaType=VstPreset[string,writeProtected] "
                "plugname=Orvane Preset Files[string,] plugtype=Fx|EQ[string,]\n");
}

// The form the aupreset's two data entries hold, the same length-then-block form as the tfx and
// vstpreset entries.
FileBytes LengthPrefixed(const FileBytes& block) {
  FileBytes b;
  LE32(b, uint32_t(block.size()));
  return Concat({b, block});
}

// The name carries an ampersand so that the XML writer has to escape it; Python must read back
// "Tape & Co" unchanged. The keys come back in sorted order.
TEST(ProgramFiles, PlistlibReadsTheAuPresetAsTheCurrentState) {
  Rig rig;
  TempDir dir;
  SetSavedState(*rig.controller);
  ASSERT_TRUE(rig.controller->SaveProgramAsAUPreset("Tape & Co", dir.File("p.aupreset").c_str()));
  EXPECT_EQ(DescribeWithPython("aupreset", dir.File("p.aupreset")),
            "keys: Controller State|Processor State|data|element-name|manufacturer|name|"
            "subtype|type|version\n"
            "Controller State: data " +
                Hex(LengthPrefixed(CtrlBlock(kSavedCtrl))) + "\n" + "Processor State: data " +
                Hex(LengthPrefixed(ProcBlock(kSavedProc))) + "\n" +
                "data: data \n"
                "element-name: dict 2=(dict 0=(str Output 1))\n"
                "manufacturer: int " +
                std::to_string(kMakerID) + "\n" +
                "name: str Tape & Co\n"
                "subtype: int " +
                std::to_string(kUniqueID) + "\n" +
                "type: int 1635083896\n"
                "version: int 0\n"
                "lines: ok\n");
}

// Slot by slot: name length, name, initialised byte, the chunks of an initialised slot.
FileBytes BankOf(const TestController& c) {
  // The bank chunk after its header: per slot a little-endian name length, the name, 1 or 0 for
  // initialised, and only for an initialised slot its two chunks. An empty slot named "empty" is 4
  // + 5 + 1 = 10 bytes.
  FileBytes b;
  for (int i = 0; i < c.NPresets(); ++i) {
    const IPreset* p = c.GetPreset(i);
    LE32(b, uint32_t(std::strlen(p->name)));
    Text(b, p->name);
    b.push_back(p->initialized ? 1 : 0);
    if (p->initialized)
      b = Concat({b, ChunkOf(p->procChunk), ChunkOf(p->ctrlChunk)});
  }
  return b;
}

// The fxb layout: "CcnK", byte count, "FBCh", five big-endian words (format 2, unique ID, decimal
// version, slot count, current slot), 124 zero bytes, then the length-prefixed chunk.
TEST(BankFiles, TheFxbHoldsEverySlotInTheBankLayout) {
  Rig rig;
  TempDir dir;
  ASSERT_TRUE(rig.controller->RestorePreset(1));
  ASSERT_TRUE(rig.controller->SaveBankAsFXB(dir.File("b.fxb").c_str()));
  FileBytes chunk;
  Header(chunk);
  chunk = Concat({chunk, BankOf(*rig.controller)});
  FileBytes expected;
  Text(expected, "CcnK");
  // The count after the size field: "FBCh" (4) + five words (20) + padding (124) + chunk length
  // (4) = 152, plus the chunk.
  BE32(expected, uint32_t(152 + chunk.size()));
  Text(expected, "FBCh");
  // The last word is 1 because RestorePreset(1) made slot 1 the current one.
  for (uint32_t v : {2u, uint32_t(kUniqueID), kDecimalVersion, uint32_t(kNPresets), 1u})
    BE32(expected, v);
  expected.resize(expected.size() + 124, 0);
  BE32(expected, uint32_t(chunk.size()));
  expected = Concat({expected, chunk});
  EXPECT_EQ(Hex(ReadBytes(dir.File("b.fxb"))), Hex(expected));
  // The empty fourth slot is its name and a zero byte.
  const std::string tail = Hex(FileBytes{5, 0, 0, 0, 'e', 'm', 'p', 't', 'y', 0});
  // Checks that the image ends with the empty slot, which is how the default rig's fourth slot is
  // stored.
  EXPECT_EQ(Hex(expected).substr(Hex(expected).size() - tail.size()), tail);
}

// ---- round trips ----

TEST(RoundTrips, EveryKindBringsBackTheSavedStateAndTellsTheHost) {
  // A fresh rig and folder for each kind, so one kind's files or host calls cannot reach the next.
  for (const Kind& kind : Kinds()) {
    Rig rig;
    TempDir dir;
    const std::string path = dir.File(std::string("p") + kind.extension);
    SetSavedState(*rig.controller);
    ASSERT_TRUE(kind.saveCurrent(*rig.controller, path.c_str())) << kind.name;
    SetOtherState(*rig.controller);
    rig.handler->calls.clear();
    // The counter must grow by exactly one per load; a kind that restored the state twice, or not
    // at all, would fail here.
    const int restored = rig.controller->statesRestored;
    ASSERT_TRUE(kind.load(*rig.controller, path.c_str())) << kind.name;
    ExpectSavedState(*rig.controller);
    EXPECT_EQ(rig.controller->statesRestored, restored + 1) << kind.name;
    const auto& calls = rig.handler->calls;
    ASSERT_FALSE(calls.empty()) << kind.name;
    EXPECT_EQ(calls.front(), "group") << kind.name;
    // The host is told of each edit inside one group; the gain's normalised value is (-6.5 + 24) /
    // 36 = 17.5 / 36, which prints as 0.486111.
    EXPECT_EQ(calls[2], "perform 0 0.486111") << kind.name; // -6.5 dB of -24..12
    EXPECT_EQ(calls.back(), "endgroup") << kind.name;
    EXPECT_DOUBLE_EQ(rig.controller->getParameterObject(kGain)->getNormalized(), 17.5 / 36.0);
    // Loading writes nothing to the folder; the only entry left is the file that was saved.
    EXPECT_EQ(dir.Entries().size(), 1u) << kind.name;
  }
}

// A program file loaded while preset 2 is current takes that slot's name from the file and
// recaptures both of its chunks, with no other slot chosen.
TEST(RoundTrips, AProgramFileRenamesAndRecapturesTheCurrentPreset) {
  Rig rig;
  TempDir dir;
  SetSavedState(*rig.controller);
  ASSERT_TRUE(rig.controller->SaveProgramAsFXP("My Sound", dir.File("p.fxp").c_str()));
  ASSERT_TRUE(rig.controller->RestorePreset(2));
  ASSERT_TRUE(rig.controller->LoadProgramFromFXP(dir.File("p.fxp").c_str()));
  ExpectSavedState(*rig.controller);
  EXPECT_EQ(rig.controller->GetCurrentPresetIdx(), 2);
  EXPECT_STREQ(rig.controller->GetPresetName(2), "My Sound");
  EXPECT_EQ(ChunkOf(rig.controller->GetPreset(2)->procChunk), kSavedProc);
  EXPECT_EQ(ChunkOf(rig.controller->GetPreset(2)->ctrlChunk), kSavedCtrl);
}

// A rig with no preset slots still takes the file's values and reports them to the host.
TEST(RoundTrips, AProgramFileReachesTheHostWithoutAnyPresetSlot) {
  Rig rig(0);
  TempDir dir;
  SetSavedState(*rig.controller);
  ASSERT_TRUE(rig.controller->SaveProgramAsFXP("My Sound", dir.File("p.fxp").c_str()));
  SetOtherState(*rig.controller);
  rig.handler->calls.clear();
  ASSERT_TRUE(rig.controller->LoadProgramFromFXP(dir.File("p.fxp").c_str()));
  ExpectSavedState(*rig.controller);
  ASSERT_FALSE(rig.handler->calls.empty());
  EXPECT_EQ(rig.handler->calls[2], "perform 0 0.486111");
}

// A three-slot rig holds Flat, Loud and Warm Tape, and each is written to a file named after it
// with the kind's extension.
TEST(RoundTrips, EveryPresetGoesToItsOwnFileAndComesBack) {
  for (const Kind& kind : Kinds()) {
    Rig source(3);
    TempDir dir;
    ASSERT_TRUE(kind.savePresets(*source.controller, dir.path().c_str())) << kind.name;
    const std::string ext = kind.extension;
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"Flat" + ext, "Loud" + ext, "Warm Tape" + ext}))
        << kind.name;
    // Each file goes into its own fresh rig, and the source restores the same slot before the
    // values are compared, because writing the files need not leave any given slot current.
    for (int i = 0; i < 3; ++i) {
      Rig target(3);
      SetOtherState(*target.controller);
      const IPreset* preset = source.controller->GetPreset(i);
      ASSERT_TRUE(kind.load(*target.controller, dir.File(preset->name + ext).c_str()))
          << kind.name << " " << preset->name;
      ASSERT_TRUE(source.controller->RestorePreset(i));
      EXPECT_EQ(target.controller->Values(), source.controller->Values()) << kind.name << " " << i;
      EXPECT_EQ(target.controller->colour, source.controller->colour);
    }
  }
}

// With the fourth slot empty the whole folder is refused before any file is written; no partial
// set is left behind.
TEST(RoundTrips, FolderWritersWriteNothingWhenAPresetIsEmpty) {
  for (const Kind& kind : Kinds()) {
    Rig rig; // the fourth slot is empty
    TempDir dir;
    EXPECT_FALSE(kind.savePresets(*rig.controller, dir.path().c_str())) << kind.name;
    EXPECT_TRUE(dir.Entries().empty()) << kind.name;
  }
}

// Renaming slot 2 to "Flat" gives two presets the same file name, so the writer refuses the folder
// and writes nothing.
TEST(RoundTrips, FolderWritersWriteNothingWhenTwoPresetsShareAName) {
  for (const Kind& kind : Kinds()) {
    Rig rig(3);
    TempDir dir;
    ASSERT_TRUE(rig.controller->RestorePreset(2));
    ASSERT_TRUE(rig.controller->ModifyCurrentPreset("Flat"));
    EXPECT_FALSE(kind.savePresets(*rig.controller, dir.path().c_str())) << kind.name;
    EXPECT_TRUE(dir.Entries().empty()) << kind.name;
  }
}

// The slash in the name is replaced by an underscore, so the file lands inside the folder as
// ".._escape.tfx" and not one level above it.
TEST(RoundTrips, APresetNamedLikeAPathStaysInTheFolder) {
  Rig rig(3);
  TempDir dir;
  ASSERT_TRUE(rig.controller->RestorePreset(0));
  ASSERT_TRUE(rig.controller->ModifyCurrentPreset("../escape"));
  ASSERT_TRUE(rig.controller->SavePresetsAsTFX(dir.path().c_str(), 0));
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{".._escape.tfx", "Loud.tfx", "Warm Tape.tfx"}));
}

// The source's slot 1 is changed (gain 2.25, colour 99) and renamed before the bank is written, so
// the bank differs from the defaults the target starts with.
TEST(RoundTrips, TheBankComesBackSlotBySlotAndTheHostHearsOfIt) {
  Rig source;
  TempDir dir;
  ASSERT_TRUE(source.controller->RestorePreset(1));
  source.controller->GetParam(kGain)->Set(2.25);
  source.controller->colour = 99;
  ASSERT_TRUE(source.controller->ModifyCurrentPreset("Renamed"));
  ASSERT_TRUE(source.controller->SaveBankAsFXB(dir.File("b.fxb").c_str()));

  Rig target;
  ASSERT_TRUE(target.controller->RestorePreset(2));
  target.handler->calls.clear();
  ASSERT_TRUE(target.controller->LoadBankFromFXB(dir.File("b.fxb").c_str()));
  // Every slot, names and chunks alike, must equal the source's byte for byte.
  EXPECT_EQ(Hex(BankOf(*target.controller)), Hex(BankOf(*source.controller)));
  // The target's own current preset is restored from the bank.
  EXPECT_EQ(target.controller->GetCurrentPresetIdx(), 2);
  // The target keeps slot 2 as its current slot and loads that slot's values from the bank, which
  // gives a gain of 9.25.
  EXPECT_DOUBLE_EQ(target.controller->GetParam(kGain)->Value(), 9.25);
  // The last thing the host hears of is a program-list change that names slot 2.
  EXPECT_EQ(target.handler->calls.back(), "programlist 65537 2");
}

// ---- other versions of the plug-in ----

// The files a version of the plug-in writes, with its own version word, effect version and
// number of stored values; the inner blocks by hand, the outer layouts through the format
// writers (held to Python's images in FormatsTest.cpp).
constexpr uint32_t kOtherVersionWord = 0x010100; // v1.1.0
constexpr uint32_t kOtherDecimalVersion = 10100;

// Builds a file of the given kind around hand-made chunks through the format writers. The value
// count is used only by the fxp and the decimal version only by the fxp and the tfx; any name not
// matched below gets a tfx.
FileBytes FileOf(const char* kind, const FileBytes& procChunk, const FileBytes& ctrlChunk,
                 int nValues, uint32_t decimalVersion) {
  const std::string k = kind;
  if (k == "fxp") {
    FxpProgramFile p;
    p.uniqueID = kUniqueID;
    p.effectVersion = int32_t(decimalVersion);
    p.numParams = nValues;
    p.name = "My Sound";
    FileBytes header;
    Header(header);
    p.chunk = Concat({header, procChunk, ctrlChunk});
    return WriteFxpProgram(p);
  }
  if (k == "vstpreset") {
    Vst3PresetFile p;
    // The processor's class ID as the text form the vstpreset header holds.
    char classID[FUID::kStringSize];
    kProcessorUID.toString(classID);
    p.classID = classID;
    p.processorState = ProcBlock(procChunk);
    p.controllerState = CtrlBlock(ctrlChunk);
    p.info = Vst3PresetInfoXml("Orvane Preset Files", "Fx|EQ");
    FileBytes image;
    EXPECT_TRUE(WriteVst3Preset(p, image));
    return image;
  }
  if (k == "aupreset") {
    AuPresetFile p;
    p.processorState = ProcBlock(procChunk);
    p.controllerState = CtrlBlock(ctrlChunk);
    p.manufacturer = kMakerID;
    p.subtype = kUniqueID;
    p.name = "My Sound";
    const std::string text = WriteAuPreset(p);
    return FileBytes(text.begin(), text.end());
  }
  TfxFile p;
  p.effectVersion = int32_t(decimalVersion);
  p.makerID = kMakerID;
  p.uniqueID = kUniqueID;
  p.category = 3;
  p.name = "My Sound";
  p.processorState = ProcBlock(procChunk);
  p.controllerState = CtrlBlock(ctrlChunk);
  return WriteTfx(p);
}

// A file written today, built from the layout, loads, and the controller writes it back byte
// for byte.
TEST(OtherVersions, EveryKindLoadsAFileWrittenTodayAndWritesItBackTheSame) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    Rig rig;
    TempDir dir;
    // Four values and today's decimal version: the same fields the controller itself writes, so
    // saving again must give the identical image.
    const FileBytes file = FileOf(kind.name, kSavedProc, kSavedCtrl, 4, kDecimalVersion);
    WriteBytes(dir.File("today"), file);
    SetOtherState(*rig.controller);
    ASSERT_TRUE(kind.load(*rig.controller, dir.File("today").c_str()));
    ExpectSavedState(*rig.controller);
    ASSERT_TRUE(kind.saveCurrent(*rig.controller, dir.File("again").c_str()));
    EXPECT_EQ(Hex(ReadBytes(dir.File("again"))), Hex(file));
  }
}

// A version with one parameter fewer or one more (and its own effect version): what the two
// versions share loads, the parameter the shorter file does not reach goes to its default, and
// the controller's own word comes along.
TEST(OtherVersions, EveryKindLoadsWhatTheVersionsShare) {
  // The last number of each loaded row is the meter. With one value fewer, mute keeps its default
  // of 0; the fifth stored value of a longer file is dropped; a file with no values gives the
  // defaults 0, 4, 0, 0.
  const struct {
    const char* what;
    std::vector<double> stored;
    std::vector<double> loaded; // gain, steps, mode, mute, meter
  } cases[] = {
      {"one value fewer", {-6.5, 3, 2}, {-6.5, 3, 2, 0, 0}},
      {"one value more", {-6.5, 3, 2, 1, 123.0}, {-6.5, 3, 2, 1, 0}},
      {"no values", {}, {0, 4, 0, 0, 0}},
  };
  for (const Kind& kind : Kinds()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.what);
      Rig rig;
      TempDir dir;
      WriteBytes(dir.File("other"), FileOf(kind.name, ProcChunkOf(kOtherVersionWord, c.stored),
                                           CtrlChunk(42, kOtherVersionWord), int(c.stored.size()),
                                           kOtherDecimalVersion));
      SetOtherState(*rig.controller);
      rig.handler->calls.clear();
      ASSERT_TRUE(kind.load(*rig.controller, dir.File("other").c_str()));
      EXPECT_EQ(rig.controller->Values(), c.loaded);
      EXPECT_EQ(rig.controller->colour, 42);
      EXPECT_FALSE(rig.handler->calls.empty()); // the host heard of it
      // Written again, it has this version's layout.
      ASSERT_TRUE(kind.saveCurrent(*rig.controller, dir.File("again").c_str()));
      // The file is written again as four stored values, which are the loaded values without the
      // meter, under today's version word; kSavedCtrl matches because the colour loaded is 42.
      std::vector<double> stored(c.loaded.begin(), c.loaded.end() - 1);
      EXPECT_EQ(Hex(ReadBytes(dir.File("again"))),
                Hex(FileOf(kind.name, ProcChunkOf(kVersionWord, stored), kSavedCtrl, 4,
                           kDecimalVersion)));
    }
  }
}

// One slot's bytes: name length, name, initialised byte and, when initialised, the two chunks.
FileBytes SlotOf(const std::string& name, const FileBytes& procChunk, const FileBytes& ctrlChunk) {
  // The initialised byte comes from whether a processor chunk was given, so an empty slot is built
  // by passing two empty chunks.
  FileBytes b;
  LE32(b, uint32_t(name.size()));
  Text(b, name);
  b.push_back(procChunk.empty() ? 0 : 1);
  return Concat({b, procChunk, ctrlChunk});
}

// The bank chunk is wrapped in the fxb layout with today's version and slot count and the given
// current slot.
FileBytes FxbOf(const FileBytes& bank, int current) {
  FxbBankFile b;
  b.uniqueID = kUniqueID;
  b.effectVersion = kDecimalVersion;
  b.numPrograms = kNPresets;
  b.currentProgram = current;
  FileBytes header;
  Header(header);
  b.chunk = Concat({header, bank});
  return WriteFxbBank(b);
}

// A bank written today loads slot by slot and is written back byte for byte; the banks of a
// version with one parameter fewer or one more load what the versions share in every slot.
TEST(OtherVersions, BankFilesOfEveryVersionLoad) {
  // Three initialised slots with colours 40, 41 and 42, and an empty fourth, in every case.
  const struct {
    const char* what;
    uint32_t versionWord;
    std::vector<std::vector<double>> stored; // per initialised slot
    std::vector<std::vector<double>> loaded;
  } cases[] = {
      {"today's layout",
       kVersionWord,
       {{-6.5, 3, 2, 1}, {11, 8, 1, 0}, {2.25, 1, 0, 1}},
       {{-6.5, 3, 2, 1, 0}, {11, 8, 1, 0, 0}, {2.25, 1, 0, 1, 0}}},
      {"one value fewer",
       kOtherVersionWord,
       {{-6.5, 3, 2}, {11, 8, 1}, {2.25, 1, 0}},
       {{-6.5, 3, 2, 0, 0}, {11, 8, 1, 0, 0}, {2.25, 1, 0, 0, 0}}},
      {"one value more",
       kOtherVersionWord,
       {{-6.5, 3, 2, 1, 7}, {11, 8, 1, 0, 7}, {2.25, 1, 0, 1, 7}},
       {{-6.5, 3, 2, 1, 0}, {11, 8, 1, 0, 0}, {2.25, 1, 0, 1, 0}}},
  };
  const char* names[] = {"Tape", "Air", "Punch"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileBytes bank;
    for (int i = 0; i < 3; ++i)
      bank = Concat({bank, SlotOf(names[i], ProcChunkOf(c.versionWord, c.stored[size_t(i)]),
                                  CtrlChunk(40 + i, c.versionWord))});
    bank = Concat({bank, SlotOf("empty", {}, {})});
    Rig rig;
    TempDir dir;
    WriteBytes(dir.File("b.fxb"), FxbOf(bank, 0));
    ASSERT_TRUE(rig.controller->LoadBankFromFXB(dir.File("b.fxb").c_str()));
    for (int i = 0; i < 3; ++i) {
      // Restoring each slot is what puts its values into the parameters, so the values are
      // compared slot by slot.
      ASSERT_TRUE(rig.controller->RestorePreset(i));
      EXPECT_STREQ(rig.controller->GetPresetName(i), names[i]);
      EXPECT_EQ(rig.controller->Values(), c.loaded[size_t(i)]) << i;
      EXPECT_EQ(rig.controller->colour, 40 + i);
    }
    // The empty slot must stay uninitialised after the load.
    EXPECT_FALSE(rig.controller->GetPreset(3)->initialized);
    // Only today's layout is expected back unchanged; a file of another version is written again
    // in this version's layout.
    if (c.versionWord == kVersionWord) {
      // The fxb's current-slot field comes from the current preset, so slot 0 is made current to
      // match FxbOf(bank, 0).
      ASSERT_TRUE(rig.controller->RestorePreset(0));
      ASSERT_TRUE(rig.controller->SaveBankAsFXB(dir.File("again.fxb").c_str()));
      EXPECT_EQ(Hex(ReadBytes(dir.File("again.fxb"))), Hex(FxbOf(bank, 0)));
    }
  }
}

// ---- refusals ----

// Every file a kind writes, cut at every offset, and then the inconsistent ones the cuts do
// not reach.
TEST(Refusals, EveryTruncationOfEveryKindChangesNothing) {
  // The files are written by one rig inside this block and read into a second rig that differs
  // from them in its current slot and in every value.
  struct Written {
    std::string name;
    FileBytes bytes;
    std::function<bool(TestController&, const char*)> load;
  };
  std::vector<Written> files;
  {
    Rig rig;
    TempDir dir;
    SetSavedState(*rig.controller);
    for (const Kind& kind : Kinds()) {
      const std::string path = dir.File(std::string("p") + kind.extension);
      ASSERT_TRUE(kind.saveCurrent(*rig.controller, path.c_str()));
      files.push_back({kind.name, ReadBytes(path), kind.load});
    }
    ASSERT_TRUE(rig.controller->SaveBankAsFXB(dir.File("b.fxb").c_str()));
    files.push_back({"fxb", ReadBytes(dir.File("b.fxb")),
                     [](TestController& c, const char* p) { return c.LoadBankFromFXB(p); }});
  }
  Rig rig;
  TempDir dir;
  ASSERT_TRUE(rig.controller->RestorePreset(2));
  SetOtherState(*rig.controller);
  // Each refused load is compared against this snapshot, so a reader that changed anything before
  // refusing would fail at the offset of the cut.
  const Snapshot before = TakeSnapshot(rig);
  const std::string path = dir.File("cut");
  for (const Written& file : files) {
    size_t end = file.bytes.size();
    // The aupreset is cut only up to the end of its closing tag ("</plist>" is 8 characters);
    // cutting away whitespace after it would still leave a sound file.
    if (file.name == "aupreset") // whitespace after the list is not part of it
      end = std::string(file.bytes.begin(), file.bytes.end()).rfind("</plist>") + 8;
    // Every prefix shorter than the full file is tried, from the empty file on.
    for (size_t n = 0; n < end; ++n) {
      WriteBytes(path, FileBytes(file.bytes.begin(), file.bytes.begin() + ptrdiff_t(n)));
      ASSERT_FALSE(file.load(*rig.controller, path.c_str())) << file.name << " cut at " << n;
      ASSERT_TRUE(TakeSnapshot(rig) == before) << file.name << " cut at " << n;
    }
  }
}

// Files whose outer layout is sound but whose inner blocks do not fit this controller.
TEST(Refusals, InconsistentInnerBlocksChangeNothing) {
  FileBytes header;
  Header(header);
  FileBytes nanProc = ProcChunk(0, 4, 0, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Bytes 4 to 11 are the first stored value (gain), replaced here by a NaN.
  std::memcpy(nanProc.data() + 4, &nan, 8);
  // Fields not set here keep FxpProgramFile's own defaults; only the ID, the value count and the
  // chunk vary.
  auto fxp = [](const FileBytes& chunk, int numParams, int32_t id = kUniqueID) {
    FxpProgramFile p;
    p.uniqueID = id;
    p.numParams = numParams;
    p.chunk = chunk;
    return WriteFxpProgram(p);
  };
  const FileBytes good = Concat({header, kSavedProc, kSavedCtrl});
  // The first four bytes of the controller chunk, its version word, with the colour dropped.
  const FileBytes shortCtrl(kSavedCtrl.begin(), kSavedCtrl.end() - 4); // the version word only
  const double inf = std::numeric_limits<double>::infinity();
  // Five values whose fifth is infinite, paired with a value count of 5 in the fxp, so that only
  // the value lying past this version's parameters is wrong.
  const FileBytes extraInf = ProcChunkOf(kVersionWord, {-6.5, 3, 2, 1, inf});
  FileBytes noHeader = good;
  // Flipping one bit of the first header byte leaves the outer fxp sound while breaking the inner
  // header.
  noHeader[0] ^= 1;
  FileBytes otherFrameworkVersion = good;
  otherFrameworkVersion[6] = 3;

  const struct {
    const char* what;
    FileBytes file;
  } fxps[] = {
      {"another plug-in", fxp(good, 4, kUniqueID + 1)},
      {"one byte more than the controller reads", fxp(Concat({good, FileBytes{0}}), 4)},
      {"the controller's own word is missing", fxp(Concat({header, kSavedProc, shortCtrl}), 4)},
      {"no framework header", fxp(noHeader, 4)},
      {"another framework version", fxp(otherFrameworkVersion, 4)},
      {"a value that is not a number", fxp(Concat({header, nanProc, kSavedCtrl}), 4)},
      {"a value past the parameters that is not finite",
       fxp(Concat({header, extraInf, kSavedCtrl}), 5)},
      {"the controller chunk of another version than the processor chunk",
       fxp(Concat({header, kSavedProc, CtrlChunk(42, 0x010100)}), 4)},
  };
  Rig rig;
  TempDir dir;
  // The good one loads, so that the bad ones are refused for their fault alone.
  WriteBytes(dir.File("good.fxp"), fxp(good, 4));
  // The good file must load first, so that each bad one below differs from a file the reader
  // accepts only by the fault in its name.
  ASSERT_TRUE(rig.controller->LoadProgramFromFXP(dir.File("good.fxp").c_str()));
  // Set after the good load, so that the snapshot differs from every file tried.
  SetOtherState(*rig.controller);
  const Snapshot before = TakeSnapshot(rig);
  for (const auto& c : fxps) {
    WriteBytes(dir.File("bad.fxp"), c.file);
    EXPECT_FALSE(rig.controller->LoadProgramFromFXP(dir.File("bad.fxp").c_str())) << c.what;
    EXPECT_TRUE(TakeSnapshot(rig) == before) << c.what;
  }
}

TEST(Refusals, BanksThatDoNotFitTheSlotsChangeNothing) {
  Rig rig;
  TempDir dir;
  FileBytes header;
  Header(header);
  const FileBytes bank = BankOf(*rig.controller);
  auto fxb = [](const FileBytes& chunk, int numPrograms) {
    FxbBankFile b;
    b.uniqueID = kUniqueID;
    b.numPrograms = numPrograms;
    b.chunk = chunk;
    return WriteFxbBank(b);
  };
  // The first three slots only: the bank as the controller writes it, less the fourth slot.
  const FileBytes threeSlots(bank.begin(), bank.end() - 10);
  FileBytes nameTooLong = bank;
  // The first slot's name length becomes 200, which runs past the bytes the bank holds.
  nameTooLong[0] = 200;
  FileBytes negativeName = bank;
  // Setting the top byte of the first slot's little-endian length makes it negative when read as
  // int32.
  negativeName[3] = 0x80;
  const struct {
    const char* what;
    FileBytes file;
  } cases[] = {
      {"one byte after the last slot", fxb(Concat({header, bank, FileBytes{0}}), kNPresets)},
      {"a slot short", fxb(Concat({header, threeSlots}), kNPresets)},
      {"a name running past the bank", fxb(Concat({header, nameTooLong}), kNPresets)},
      {"a negative name length", fxb(Concat({header, negativeName}), kNPresets)},
      {"no framework header", fxb(bank, kNPresets)},
  };
  WriteBytes(dir.File("good.fxb"), fxb(Concat({header, bank}), kNPresets));
  // A good bank loads first; the rig is then changed in a slot name and in its values, so the
  // snapshot differs from what any of the bad banks would put back.
  ASSERT_TRUE(rig.controller->LoadBankFromFXB(dir.File("good.fxb").c_str()));
  ASSERT_TRUE(rig.controller->RestorePreset(1));
  ASSERT_TRUE(rig.controller->ModifyCurrentPreset("Changed"));
  SetOtherState(*rig.controller);
  const Snapshot before = TakeSnapshot(rig);
  for (const auto& c : cases) {
    WriteBytes(dir.File("bad.fxb"), c.file);
    EXPECT_FALSE(rig.controller->LoadBankFromFXB(dir.File("bad.fxb").c_str())) << c.what;
    EXPECT_TRUE(TakeSnapshot(rig) == before) << c.what;
  }
}

TEST(Refusals, ForeignFilesChangeNothing) {
  Rig rig;
  TempDir dir;
  SetSavedState(*rig.controller);
  for (const Kind& kind : Kinds())
    ASSERT_TRUE(
        kind.saveCurrent(*rig.controller, dir.File(std::string("p") + kind.extension).c_str()));
  ASSERT_TRUE(rig.controller->SaveBankAsFXB(dir.File("p.fxb").c_str()));
  SetOtherState(*rig.controller);
  const Snapshot before = TakeSnapshot(rig);

  // Copies the saved file, overwrites bytes at the offset and writes the result as "bad", so each
  // case starts from a sound file with a single change.
  auto patched = [&](const char* file, size_t offset, std::vector<uint8_t> bytes) {
    FileBytes b = ReadBytes(dir.File(file));
    std::copy(bytes.begin(), bytes.end(), b.begin() + ptrdiff_t(offset));
    WriteBytes(dir.File("bad"), b);
    return dir.File("bad");
  };
  // Replaces the first occurrence of a piece of text; the expectation inside catches text that is
  // not found.
  auto replaced = [&](const char* file, const std::string& from, const std::string& to) {
    const std::string text = ReadText(dir.File(file));
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string bad = text;
    bad.replace(at, from.size(), to);
    WriteBytes(dir.File("bad"), FileBytes(bad.begin(), bad.end()));
    return dir.File("bad");
  };
  TestController& c = *rig.controller;
  // fxp and fxb offsets count from the start of the file: byte 15 is the low byte of the
  // format-version word at 12, bytes 16 to 19 the unique ID, and byte 27 the low byte of the fxb's
  // slot count. tfx offsets 19, 27 and 43 are the low bytes of the maker ID, the unique ID and the
  // repeated unique ID.
  const struct {
    const char* what;
    std::function<bool()> load;
  } cases[] = {
      {"fxp of another plug-in",
       [&] { return c.LoadProgramFromFXP(patched("p.fxp", 19, {0}).c_str()); }},
      {"fxp of format version 2",
       [&] { return c.LoadProgramFromFXP(patched("p.fxp", 15, {2}).c_str()); }},
      {"fxb of another plug-in",
       [&] { return c.LoadBankFromFXB(patched("p.fxb", 16, {1}).c_str()); }},
      {"fxb of another slot count",
       [&] { return c.LoadBankFromFXB(patched("p.fxb", 27, {5}).c_str()); }},
      {"a program file as a bank", [&] { return c.LoadBankFromFXB(dir.File("p.fxp").c_str()); }},
      {"vstpreset of another processor",
       [&] { return c.LoadProgramFromVST3Preset(patched("p.vstpreset", 39, {'8'}).c_str()); }},
      {"vstpreset of a processor whose ID differs in its first digit",
       [&] { return c.LoadProgramFromVST3Preset(patched("p.vstpreset", 8, {'6'}).c_str()); }},
      {"aupreset of another maker",
       [&] {
         return c.LoadProgramFromAUPreset(
             replaced("p.aupreset", std::to_string(kMakerID), std::to_string(kMakerID + 1))
                 .c_str());
       }},
      {"aupreset of another plug-in",
       [&] {
         return c.LoadProgramFromAUPreset(
             replaced("p.aupreset", std::to_string(kUniqueID), std::to_string(kUniqueID - 1))
                 .c_str());
       }},
      {"tfx of another maker",
       [&] { return c.LoadProgramFromTFX(patched("p.tfx", 19, {0}).c_str()); }},
      {"tfx of another plug-in",
       [&] { return c.LoadProgramFromTFX(patched("p.tfx", 27, {0}).c_str()); }},
      {"tfx whose second ID differs",
       [&] { return c.LoadProgramFromTFX(patched("p.tfx", 43, {0}).c_str()); }},
      {"a vstpreset as a tfx",
       [&] { return c.LoadProgramFromTFX(dir.File("p.vstpreset").c_str()); }},
  };
  for (const auto& k : cases) {
    EXPECT_FALSE(k.load()) << k.what;
    EXPECT_TRUE(TakeSnapshot(rig) == before) << k.what;
  }
}

TEST(Refusals, AVst3PresetClassIDIsReadInEitherCase) {
  Rig rig;
  TempDir dir;
  SetSavedState(*rig.controller);
  ASSERT_TRUE(rig.controller->SaveProgramAsVST3Preset(dir.File("p.vstpreset").c_str()));
  FileBytes b = ReadBytes(dir.File("p.vstpreset"));
  // Lowercases every character of the class ID text; the reader must accept it and load the same
  // state.
  for (size_t i = 8; i < 40; ++i)
    b[i] = uint8_t(std::tolower(b[i]));
  WriteBytes(dir.File("p.vstpreset"), b);
  SetOtherState(*rig.controller);
  ASSERT_TRUE(rig.controller->LoadProgramFromVST3Preset(dir.File("p.vstpreset").c_str()));
  ExpectSavedState(*rig.controller);
}

TEST(Refusals, APresetFileLeavesTheHostsBypassAlone) {
  Rig rig;
  TempDir dir;
  ASSERT_TRUE(rig.controller->SaveProgramAsTFX("x", dir.File("p.tfx").c_str(), 0));
  // The next line shows that setting the parameter with ID 0x10000 to 1 bypasses the plug-in; the
  // tfx, written before, holds a zero bypass word.
  rig.controller->setParamNormalized(0x10000, 1.0);
  ASSERT_TRUE(rig.controller->GetBypassed());
  ASSERT_TRUE(rig.controller->LoadProgramFromTFX(dir.File("p.tfx").c_str()));
  EXPECT_TRUE(rig.controller->GetBypassed());
}

TEST(Refusals, NullAndUnreachablePathsFail) {
  Rig rig(3);
  TempDir dir;
  // The folder "no" does not exist inside the temporary directory, so neither writing nor reading
  // there can succeed.
  const std::string missing = dir.File("no/such");
  TestController& c = *rig.controller;
  for (const Kind& kind : Kinds()) {
    EXPECT_FALSE(kind.saveCurrent(c, nullptr)) << kind.name;
    EXPECT_FALSE(kind.savePresets(c, nullptr)) << kind.name;
    EXPECT_FALSE(kind.load(c, nullptr)) << kind.name;
    EXPECT_FALSE(kind.saveCurrent(c, missing.c_str())) << kind.name;
    EXPECT_FALSE(kind.savePresets(c, missing.c_str())) << kind.name;
    EXPECT_FALSE(kind.load(c, missing.c_str())) << kind.name;
    // A directory given as a file must be refused by every reader.
    EXPECT_FALSE(kind.load(c, dir.path().c_str())) << kind.name;
  }
  EXPECT_FALSE(c.SaveBankAsFXB(nullptr));
  EXPECT_FALSE(c.LoadBankFromFXB(nullptr));
  EXPECT_FALSE(c.SaveBankAsFXB(missing.c_str()));
  EXPECT_FALSE(c.DumpPresetBlob(nullptr));
  EXPECT_FALSE(c.DumpBankBlob(missing.c_str()));
  // DumpPresetSrcCode takes one name per parameter; a null array or a null entry in it is refused.
  const char* names[] = {"kGain", "kSteps", "kMode", "kMute", "kMeter"};
  EXPECT_FALSE(c.DumpPresetSrcCode(nullptr, names));
  EXPECT_FALSE(c.DumpPresetSrcCode(dir.File("x").c_str(), nullptr));
  const char* oneMissing[] = {"kGain", "kSteps", nullptr, "kMute", "kMeter"};
  EXPECT_FALSE(c.DumpPresetSrcCode(dir.File("x").c_str(), oneMissing));
  // None of the failed calls may leave a file behind.
  EXPECT_TRUE(dir.Entries().empty());
}

// ---- source dumps ----

TEST(SourceDumps, TheNamedParameterCallPrintsEveryParameterByKind) {
  Rig rig;
  TempDir dir;
  SetSavedState(*rig.controller);
  // The read-only meter is set as well, to show that this dump prints every parameter, the
  // unstored one included.
  rig.controller->GetParam(kMeter)->Set(0.25);
  const char* names[] = {"kGain", "kSteps", "kMode", "kMute", "kMeter"};
  ASSERT_TRUE(rig.controller->DumpPresetSrcCode(dir.File("src.txt").c_str(), names));
  // Doubles are printed with six decimals, integer parameters as integers and the boolean as true.
  EXPECT_EQ(ReadText(dir.File("src.txt")), "MakePresetFromNamedParams(\"name\", 5,\n"
                                           "  kGain, -6.500000,\n"
                                           "  kSteps, 3,\n"
                                           "  kMode, 2,\n"
                                           "  kMute, true,\n"
                                           "  kMeter, 0.250000);\n");
}

// The text between the n-th pair of quotes on a line (n from 0).
std::string Quoted(const std::string& line, int n) {
  // For n above 0 each step skips past the closing quote of an earlier pair; with a line
  // MakePresetFromBlob("Warm Tape", "QUJD", 4, 2), n = 0 gives Warm Tape and n = 1 gives QUJD.
  // Quotes inside the text are not handled.
  size_t open = line.find('"');
  for (int i = 0; i < n; ++i)
    open = line.find('"', line.find('"', open + 1) + 1);
  const size_t close = line.find('"', open + 1);
  return line.substr(open + 1, close - open - 1);
}

TEST(SourceDumps, BlobLinesRebuildThePresetsTheyWereTakenFrom) {
  Rig rig;
  TempDir dir;
  ASSERT_TRUE(rig.controller->RestorePreset(1));
  ASSERT_TRUE(rig.controller->DumpPresetBlob(dir.File("one.txt").c_str()));
  ASSERT_TRUE(rig.controller->DumpBankBlob(dir.File("bank.txt").c_str()));

  const IPreset* warm = rig.controller->GetPreset(1);
  const FileBytes blob = Concat({ChunkOf(warm->procChunk), ChunkOf(warm->ctrlChunk)});
  const std::string line = ReadText(dir.File("one.txt"));
  // The line holds the slot name, the Base64 of the processor chunk followed by the controller
  // chunk, the total length and the processor chunk's length, which is where the blob is split.
  EXPECT_EQ(line, "MakePresetFromBlob(\"Warm Tape\", \"" + EncodeBase64(blob.data(), blob.size()) +
                      "\", " + std::to_string(blob.size()) + ", " +
                      std::to_string(warm->procChunk.GetSize()) + ");\n");
  // The factory-blob decoder turns the line back into the preset's chunks.
  FileBytes decoded(blob.size());
  DecodeBase64(Quoted(line, 1).c_str(), decoded.data(), int(decoded.size()));
  EXPECT_EQ(decoded, blob);

  const std::string bank = ReadText(dir.File("bank.txt"));
  std::vector<std::string> lines;
  // Splits at each newline; the dump ends with one, so the loop stops after the last slot without
  // adding an empty line.
  for (size_t at = 0; at < bank.size();) {
    const size_t end = bank.find('\n', at);
    lines.push_back(bank.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 4u);
  // The bank dump's line for slot 1 equals the single-preset dump taken while slot 1 was current.
  EXPECT_EQ(lines[1] + "\n", line);
  EXPECT_EQ(Quoted(lines[0], 0), "Flat");
  EXPECT_EQ(Quoted(lines[2], 0), "Loud");
  // The empty slot is dumped with an empty blob and two zero lengths.
  EXPECT_EQ(lines[3], "MakePresetFromBlob(\"empty\", \"\", 0, 0);");

  // A controller made from the lines restores the same values.
  Rig target(kNPresets, false);
  for (int i = 0; i < 3; ++i) {
    const IPreset* p = rig.controller->GetPreset(i);
    // The total and the split point are taken from the source slot, as the dumped line also states
    // them.
    const int total = p->procChunk.GetSize() + p->ctrlChunk.GetSize();
    ASSERT_TRUE(target.controller->MakePresetFromBlob(Quoted(lines[size_t(i)], 0).c_str(),
                                                      Quoted(lines[size_t(i)], 1).c_str(), total,
                                                      p->procChunk.GetSize()));
  }
  for (int i = 0; i < 3; ++i) {
    // Both rigs restore the same slot before their values are compared, as making presets need not
    // leave any slot current.
    ASSERT_TRUE(rig.controller->RestorePreset(i));
    ASSERT_TRUE(target.controller->RestorePreset(i));
    EXPECT_EQ(target.controller->Values(), rig.controller->Values()) << i;
    EXPECT_STREQ(target.controller->GetPresetName(i), rig.controller->GetPresetName(i));
  }
}

} // namespace
