// Writes the seed inputs of the fuzz targets into their seed folders in the source tree: real
// states, chunks and messages of the built plug-ins (so that fuzzing starts from inputs that
// reach deep into each parser), plus a few hand-made records for the formats of the targets'
// own input encodings. Run after a build, from the repository root:
//   build/release/tools/fuzzseeds/orvane_write_fuzz_seeds .
// Folders are emptied first; the output is the same on every run.
#include "FakeAAXBundle.h"
#include "FakeAAXHost.h"
#include "FakeEffectInstance.h"
#include "aax/library/AAX_CChunkDataParser.h"
#include "tests/bareplugin/BarePluginIDs.h"
#include "tests/hosts/vst2/RawEffect.h"
#include "tests/hosts/vst3/ShippedPlugins.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using namespace Steinberg;
using namespace Steinberg::Vst;

// Root of the repository, taken from the single command-line argument; every SeedFolder path is
// resolved under it, so main sets it before any folder is made.
fs::path gRoot;

// Appends bytes in the machine's own byte order; value() copies the whole object representation of
// T, so any padding inside a struct lands in the seed as well.
struct Builder {
  Bytes bytes;
  Builder& u8(uint8_t v) { return raw(&v, 1); }
  template <class T> Builder& value(T v) { return raw(&v, sizeof v); }
  Builder& raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
    return *this;
  }
  Builder& add(const Bytes& more) { return raw(more.data(), more.size()); }
};

// One selector byte followed by the given bytes; the first byte of several seeds below chooses
// what the target does with the rest.
Bytes Prefixed(uint8_t first, const Bytes& rest) {
  return Builder().u8(first).add(rest).bytes;
}

// ---- states and chunks of the neighbouring versions, from this version's ----

// Another version of a plug-in writes one value fewer (delta -1) or one more (+1) in every
// parameter block: the values between begin and end (a whole number of f64) lose their last one
// or gain a copy of it.
Bytes WithBlockOf(const Bytes& bytes, size_t begin, size_t end, int delta) {
  // Only the size of [begin, end) is checked; the block's bytes before its last f64 are kept as
  // they are. Example: a 24-byte block (three values) ending at 44 gives 36 bytes up to 36 for
  // delta -1, or 52 bytes with bytes 36..44 repeated for delta +1. A block shorter than 8 bytes,
  // or delta 0, leaves the input unchanged.
  Bytes out(bytes.begin(), bytes.begin() + ptrdiff_t(end));
  if (delta < 0 && end - begin >= 8)
    out.resize(out.size() - 8);
  else if (delta > 0 && end - begin >= 8)
    out.insert(out.end(), bytes.begin() + ptrdiff_t(end - 8), bytes.begin() + ptrdiff_t(end));
  // The bytes after the block follow unchanged.
  out.insert(out.end(), bytes.begin() + ptrdiff_t(end), bytes.end());
  return out;
}

// A processor state stream (int32 length, header, bypass word, version word, values).
Bytes NeighbourState(const Bytes& stream, int delta) {
  // The values start after the 4-byte length and the 16 bytes before them, and run to the end of
  // the stream.
  Bytes out = WithBlockOf(stream, 4 + 16, stream.size(), delta);
  // The leading length counts everything after itself, so it is rewritten to match the shortened
  // or lengthened stream, in native byte order.
  const uint32_t length = uint32_t(out.size() - 4);
  std::memcpy(out.data(), &length, 4);
  return out;
}

// A VST 2.4 program chunk (header, version word, values, the controller's version word).
Bytes NeighbourProgram(const Bytes& program, int delta) {
  // The values run from 12 (the 8-byte header and the version word) to just before the trailing
  // 4-byte controller version word; a program chunk has no length to fix.
  return WithBlockOf(program, 12, program.size() - 4, delta);
}

// A bank of slots whose processor chunks hold nValues values each and whose controller chunks
// are the version word alone, from the first slot at pos.
Bytes NeighbourBank(const Bytes& bank, size_t pos, size_t nValues, int delta) {
  // The bytes before the first slot (the 8-byte header in a VST 2.4 bank) are copied unchanged.
  Bytes out(bank.begin(), bank.begin() + ptrdiff_t(pos));
  // Slots are read until fewer than 4 bytes remain for the next name length.
  while (pos + 4 <= bank.size()) {
    int32_t nameLength = 0;
    std::memcpy(&nameLength, bank.data() + pos, 4);
    const size_t flagAt = pos + 4 + size_t(nameLength);
    // A nonzero flag byte means the slot carries a version word, nValues f64 values and the
    // controller's version word; a zero flag means the slot ends at its flag.
    const size_t pairEnd = bank[flagAt] ? flagAt + 1 + 4 + 8 * nValues + 4 : flagAt + 1;
    const Bytes slot(bank.begin() + ptrdiff_t(pos), bank.begin() + ptrdiff_t(pairEnd));
    const Bytes relaid =
        bank[flagAt] ? WithBlockOf(slot, flagAt + 5 - pos, slot.size() - 4, delta) : slot;
    out.insert(out.end(), relaid.begin(), relaid.end());
    pos = pairEnd;
  }
  return out;
}

// Each seed directory is emptied when its SeedFolder is built, which keeps every run's output the
// same; two folders for the same path would wipe each other's files.
class SeedFolder {
public:
  explicit SeedFolder(const char* path) : mPath(gRoot / path) {
    fs::remove_all(mPath);
    fs::create_directories(mPath);
  }
  // The file is opened in binary mode and truncated, so bytes are written exactly as given.
  void Write(const char* name, const Bytes& bytes) {
    std::ofstream(mPath / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Text is written as its bytes, with no terminator.
  void Write(const char* name, const std::string& text) {
    Write(name, Bytes(text.begin(), text.end()));
  }

private:
  fs::path mPath;
};

using orvane::testhost::LoadedPlugin;

// Any load failure ends the program with status 1, so callers always receive a loaded plug-in.
LoadedPlugin Load(const char* bundle, const FUID& processor) {
  std::string error;
  LoadedPlugin loaded = orvane::testhost::LoadPlugin(bundle, processor, error);
  if (!loaded.plugin) {
    std::fprintf(stderr, "cannot load %s: %s\n", bundle, error.c_str());
    std::exit(1);
  }
  return loaded;
}

// ---- states of both plug-ins: the processor stream, its chunk, the controller stream ----

void WriteStates(LoadedPlugin& eq, LoadedPlugin& comp) {
  // Both processor streams are captured once and reused for the plain seeds and their neighbours.
  const Bytes eqProcessor = eq.plugin->processorState();
  const Bytes compProcessor = comp.plugin->processorState();
  SeedFolder controller("tests/framework/fuzz/seeds/fuzz_controller_state");
  // Selector bytes 0 to 3 choose the plug-in and whether the stream is the component's or the
  // controller's.
  controller.Write("eq_component_state", Prefixed(0, eqProcessor));
  controller.Write("compressor_component_state", Prefixed(1, compProcessor));
  controller.Write("eq_controller_state", Prefixed(2, eq.plugin->controllerState()));
  controller.Write("compressor_controller_state", Prefixed(3, comp.plugin->controllerState()));

  controller.Write("eq_component_state_one_fewer", Prefixed(0, NeighbourState(eqProcessor, -1)));
  controller.Write("eq_component_state_one_more", Prefixed(0, NeighbourState(eqProcessor, 1)));

  SeedFolder processor("tests/framework/fuzz/seeds/fuzz_processor_state");
  processor.Write("compressor_state", compProcessor);
  processor.Write("compressor_state_one_fewer", NeighbourState(compProcessor, -1));
  processor.Write("compressor_state_one_more", NeighbourState(compProcessor, 1));
  SeedFolder chunk("tests/framework/fuzz/seeds/fuzz_state_chunk");
  // The chunk seed is the processor stream without its 4-byte length.
  chunk.Write("compressor_chunk", Bytes(compProcessor.begin() + 4, compProcessor.end()));
}

// ---- messages between the halves, in fuzz_half_messages' encoding ----

Builder& FloatAttribute(Builder& b, uint8_t name, double v) {
  // The tag byte carries the attribute name in its low two bits and the type above them (0
  // integer, 1 float, 2 binary); the float value follows as an 8-byte double.
  return b.u8(uint8_t(name | 1 << 2)).value(v);
}
Builder& IntAttribute(Builder& b, uint8_t name, int64_t v) {
  return b.u8(name).value(v);
}
Builder& BinaryAttribute(Builder& b, uint8_t name, const Bytes& data) {
  // Binary data goes after a 16-bit length.
  return b.u8(uint8_t(name | 2 << 2)).value(uint16_t(data.size())).add(data);
}

void WriteMessages() {
  // Attribute names, used as the low bits of each tag byte.
  enum { kGain, kGainReduction, kData, kOffset };
  // The first byte of a message names the plug-in, with the high bit set for messages to the
  // controller; the byte written after it is 0, 1 or 2 in these seeds.
  enum { kEQPlugin = 0, kCompPlugin = 1, kBarePlugin = 2, kController = 0x80 };
  SeedFolder folder("tests/framework/fuzz/seeds/fuzz_half_messages");
  Builder eqMeter;
  FloatAttribute(eqMeter.u8(kEQPlugin | kController).u8(0), kGain, 0.75);
  folder.Write("eq_meter", eqMeter.bytes);
  Builder compMeter;
  FloatAttribute(compMeter.u8(kCompPlugin | kController).u8(0), kGain, 0.5);
  FloatAttribute(compMeter, kGainReduction, 0.25);
  folder.Write("compressor_meters", compMeter.bytes);
  // A MIDI note-on status byte, note 60, velocity 100, padded with zeros to 8 bytes.
  const Bytes noteOn = {0x90, 60, 100, 0, 0, 0, 0, 0};
  Builder midiIn;
  BinaryAttribute(midiIn.u8(kBarePlugin).u8(1), kData, noteOn);
  folder.Write("midi_to_processor", midiIn.bytes);
  Builder midiBack;
  BinaryAttribute(midiBack.u8(kBarePlugin | kController).u8(1), kData, noteOn);
  folder.Write("midi_to_controller", midiBack.bytes);
  Builder sysex;
  // A message may hold more than one attribute; here an integer attribute is followed by a binary
  // one.
  IntAttribute(sysex.u8(kBarePlugin).u8(2), kOffset, 3);
  BinaryAttribute(sysex, kData, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
  folder.Write("sysex_to_processor", sysex.bytes);
}

// ---- block contents, in fuzz_event_lists' encoding ----

void WriteEvents() {
  // Each record is a type byte, an int32 sample offset, then the event's bytes.
  SeedFolder folder("tests/framework/fuzz/seeds/fuzz_event_lists");
  Builder notes;
  // Channel 0, pitch 60, tuning 0, velocity 0.8, length 0, note ID -1.
  NoteOnEvent on{0, 60, 0.f, 0.8f, 0, -1};
  notes.u8(Event::kNoteOnEvent).value(int32_t(0)).value(on);
  NoteOffEvent off{0, 60, 0.5f, -1, 0.f};
  // Four zero bytes pad the note-off to the size of a note-on record.
  notes.u8(Event::kNoteOffEvent).value(int32_t(32)).raw(&off, sizeof off).raw("\0\0\0\0", 4);
  PolyPressureEvent pressure{0, 60, 0.5f, -1};
  notes.u8(Event::kPolyPressureEvent).value(int32_t(40)).raw(&pressure, sizeof pressure);
  // Padding to sizeof(NoteOnEvent), so every note record carries the same number of bytes.
  notes.raw("\0\0\0\0\0\0\0\0", sizeof(NoteOnEvent) - sizeof pressure);
  folder.Write("notes", notes.bytes);
  Builder sysex;
  const Bytes message = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  // The data length is a single byte, so a seed message here can hold at most 255 bytes.
  sysex.u8(Event::kDataEvent).value(int32_t(8)).u8(uint8_t(message.size())).add(message);
  folder.Write("sysex", sysex.bytes);
  Builder points;
  // A point is a 0xC0 marker, a uint32 parameter ID, an int32 sample offset and a double value.
  points.u8(0xC0).value(uint32_t(0)).value(int32_t(0)).value(0.25);
  points.u8(0xC0).value(uint32_t(0x10000)).value(int32_t(16)).value(1.0);    // bypass
  points.u8(0xC0).value(uint32_t(0x10002 + 7)).value(int32_t(4)).value(0.5); // MIDI CC 7
  folder.Write("parameter_points", points.bytes);
}

// ---- host names and texts ----

void WriteTexts() {
  SeedFolder hosts("tests/framework/fuzz/seeds/fuzz_host_name");
  const char* const names[] = {"Ardour",     "REAPER",           "Bitwig Studio",
                               "Cubase",     "Ableton Live",     "Pro Tools",
                               "Studio One", "Orvane Test Host", "Orvane C Host"};
  for (const char* name : names) {
    std::string file = name;
    // Spaces in file names become underscores; the file's content keeps the spaces.
    std::replace(file.begin(), file.end(), ' ', '_');
    hosts.Write(file.c_str(), std::string(name));
  }
  SeedFolder utf("tests/sdk/vst3/fuzz/seeds/fuzz_utf_conversions");
  utf.Write("ascii", std::string("Orvane EQ"));
  // The literal is split because a hex escape takes every hex digit after it, so a following "e"
  // would otherwise be read as part of the last escape.
  utf.Write("latin", std::string("Gr\xC3\xBC\xC3\x9F"
                                 "e"));
  utf.Write("cjk", std::string("\xE6\x97\xA5\xE6\x9C\xAC"));
  utf.Write("astral", std::string("\xF0\x9F\x8E\x9B"));
  SeedFolder base64("tests/framework/fuzz/seeds/fuzz_base64");
  // Each base64 seed is a leading byte (16 or 8) followed by the text; the second ends in '='
  // padding.
  base64.Write("short", Prefixed(16, Bytes{'T', '3', 'J', '2', 'Y', 'W', '5', 'l'}));
  base64.Write("padded", Prefixed(8, Bytes{
                                         'R',
                                         'V',
                                         'E',
                                         '=',
                                     }));
}

// ---- VST 2.4 chunks of the EQ library ----

void WriteVst2Chunks(const char* library) {
  // Loads the VST 2.4 library directly and exits with status 1 if it yields no effect.
  orvane::vst2host::RawEffect eq(library);
  if (!eq.effect()) {
    std::fprintf(stderr, "%s\n", eq.error().c_str());
    std::exit(1);
  }
  SeedFolder folder("tests/vst2/fuzz/seeds/fuzz_vst2_chunks");
  const Bytes program = eq.Chunk(true), bank = eq.Chunk(false);
  // A program chunk is the 8-byte header, a version word, the values and the controller's version
  // word. For example, a 120-byte chunk holds (120 - 16) / 8 = 13 values.
  const size_t nValues = (program.size() - 8 - 4 - 4) / 8;
  // Selector byte 1 marks a program chunk, 0 a bank.
  folder.Write("program", Prefixed(1, program));
  folder.Write("bank", Prefixed(0, bank));
  folder.Write("program_one_fewer", Prefixed(1, NeighbourProgram(program, -1)));
  folder.Write("program_one_more", Prefixed(1, NeighbourProgram(program, 1)));
  // The bank's first slot follows its 8-byte header.
  folder.Write("bank_one_fewer", Prefixed(0, NeighbourBank(bank, 8, nValues, -1)));
  folder.Write("bank_one_more", Prefixed(0, NeighbourBank(bank, 8, nValues, 1)));
  SeedFolder presetBank("tests/framework/fuzz/seeds/fuzz_preset_bank");
  presetBank.Write("eq_bank", Bytes(bank.begin() + 8, bank.end())); // without the header
  // Without the header the first slot starts at 0.
  presetBank.Write("eq_bank_one_fewer",
                   NeighbourBank(Bytes(bank.begin() + 8, bank.end()), 0, nValues, -1));
  presetBank.Write("eq_bank_one_more",
                   NeighbourBank(Bytes(bank.begin() + 8, bank.end()), 0, nValues, 1));
}

// ---- AAX chunks of the compressor ----

void WriteAaxChunks(const char* bundlePath) {
  aaxhost::FakeAAXHost host;
  std::string error;
  auto bundle = aaxhost::FakeAAXBundle::Load(bundlePath, error);
  IACFUnknown* registered = nullptr;
  // Any failure during startup or registration ends the program with status 1.
  if (!bundle || bundle->Startup(&host) != AAX_SUCCESS ||
      bundle->RegisterPlugin(&host, &registered) != AAX_SUCCESS || !registered) {
    std::fprintf(stderr, "cannot load %s: %s\n", bundlePath, error.c_str());
    std::exit(1);
  }
  // Only the success of registration is needed, so the returned interface is released at once.
  registered->Release();
  host.controller.inputStemFormat = host.controller.outputStemFormat = 0x00010002u;
  host.controller.sampleRate = 48000.f;
  {
    aaxhost::FakeEffectInstance instance(host, *host.factory.Collections()[0]->effects[0].second);
    SeedFolder folder("tests/aax/fuzz/seeds/fuzz_aax_wrapper_chunk");
    folder.Write("compressor_chunk", instance.SaveChunk(AAX_FourCC('o', 'v', 'C', 'P')));
  }
  bundle->Shutdown(&host);

  AAX_CChunkDataParser parser;
  parser.AddInt32("version", 3);
  parser.AddDouble("Threshold", -12.5);
  parser.AddDouble("Ratio", 4.0);
  // The buffer holds the chunk header (AAX_kChunkDataOffset bytes) plus the parser's data; only
  // the data part is written as the seed.
  Bytes record(AAX_kChunkDataOffset + size_t(parser.GetChunkDataSize()));
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  parser.GetChunkData(chunk);
  SeedFolder folder("tests/aax/fuzz/seeds/fuzz_aax_chunk_data");
  folder.Write("values", Bytes(record.begin() + AAX_kChunkDataOffset, record.end()));
}

} // namespace

int main(int argc, char** argv) {
  // Any argument count other than one path prints usage and returns 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <repository root>\n", argv[0]);
    return 2;
  }
  gRoot = argv[1];
  LoadedPlugin eq = Load(ORVANE_EQ_BUNDLE, orvane::testhost::kEQProcessor);
  LoadedPlugin comp = Load(ORVANE_COMPRESSOR_BUNDLE, orvane::testhost::kCompressorProcessor);
  // The writers are independent, each filling its own folders; the two loaded plug-ins are shared
  // only by WriteStates.
  WriteStates(eq, comp);
  WriteMessages();
  WriteEvents();
  WriteTexts();
  WriteVst2Chunks(ORVANE_EQ_VST2_LIBRARY);
  WriteAaxChunks(ORVANE_COMPRESSOR_BUNDLE);
  return 0;
}
