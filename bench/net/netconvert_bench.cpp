// The remote-call encoder (NetConvert) beside plain generated Protocol Buffers code for the same
// calls: "LoadData" without arguments, "SaveData" with a 10 KB byte array, and an OperationList of
// 100 operations. Read the ratio of each pair. (The generated side sends the byte array as raw
// bytes; NetConvert sends it as UTF-16 Base64 JSON, as the protocol fixes.)

#include <benchmark/benchmark.h>

#include <string>

#include "bench_calls.pb.h"
#include "net/share/netconvert.h"
#include "net/share/operation.h"
#include "net/share/type_registry.h"

namespace {

using net::Bytes;
using net::NetConvert;

// A fixed 10240-byte pattern, the same on every run and for both encoders. Values wrap at 256:
// index 0 gives 7, index 8 gives 255, index 9 gives 286 and so 30. As 31 is odd, each run of 256
// bytes holds every value once.
Bytes SaveBytes() {
  Bytes b(10 * 1024);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return b;
}

// Builds a list whose entries differ, so that no two encode alike. Entry 8, for instance, has cmd
// 1, name "entity8", x 8 and health 92. The rotation is a quarter turn about y.
net::OperationList Operations() {
  net::OperationList list(12345, {});
  for (int i = 0; i < 100; ++i) {
    net::Operation op(static_cast<std::uint8_t>(i % 7), "entity" + std::to_string(i), net::Vector3(0, 1, 0),
                      net::Vector3(float(i), 2.5f, -3.0f), net::Quaternion(0, 0.7071f, 0, 0.7071f));
    op.index = i;
    op.health = 100.0f - float(i);
    list.Add(std::move(op));
  }
  return list;
}

// ---- generated code ----

void AddName(benchnet::Call& call, const std::string& name) {
  benchnet::StringValue s;
  s.set_value(name);
  auto* d = call.add_entries();
  d->set_buffer(s.SerializeAsString());
  d->set_type("System.String");
}

std::string GeneratedLoadData() {
  benchnet::Call call;
  AddName(call, "LoadData");
  return call.SerializeAsString();
}

std::string GeneratedSaveData(const Bytes& bytes) {
  benchnet::Call call;
  AddName(call, "SaveData");
  auto* d = call.add_entries();
  // The array goes in as it is, without a wrapper message, so the decoder can copy the buffer
  // straight out.
  d->set_buffer(std::string(bytes.begin(), bytes.end()));
  d->set_type("System.Byte[]");
  return call.SerializeAsString();
}

// out belongs to the parent message; the mutable_ accessors that supply it create the sub-message
// when it is absent.
void ToGenerated(const net::Vector3& v, benchnet::Vector3* out) {
  out->set_x(v.x);
  out->set_y(v.y);
  out->set_z(v.z);
}

// Copies the list into generated messages, serialises that, and serialises again as an entry of
// the outer call. The copying is part of the measured work, since a program holding net types
// would have to do it as well.
std::string GeneratedOperations(const net::OperationList& list) {
  benchnet::OperationList ol;
  ol.set_frame(list.frame);
  for (const net::Operation& op : list.operations) {
    auto* o = ol.add_operations();
    o->set_cmd(op.cmd);
    // name is optional, and so is buffer below; an empty optional leaves the field unset, which
    // costs no bytes on the wire.
    if (op.name) o->set_name(*op.name);
    ToGenerated(op.position, o->mutable_position());
    ToGenerated(op.direction, o->mutable_direction());
    auto* r = o->mutable_rotation();
    r->set_x(op.rotation.x);
    r->set_y(op.rotation.y);
    r->set_z(op.rotation.z);
    r->set_w(op.rotation.w);
    o->set_index(op.index);
    o->set_health(op.health);
    if (op.buffer) o->set_buffer(std::string(op.buffer->begin(), op.buffer->end()));
  }
  benchnet::Call call;
  // The name entry is written here too, which puts the list at entry 1, where the decode benchmark
  // reads it.
  AddName(call, "");
  auto* d = call.add_entries();
  d->set_buffer(ol.SerializeAsString());
  d->set_type("Net.Share.OperationList");
  return call.SerializeAsString();
}

// Turns the parsed message back into net types, so the generated decode ends with the same kind of
// object as NetConvert's.
net::OperationList FromGenerated(const benchnet::OperationList& ol) {
  net::OperationList list;
  list.frame = ol.frame();
  list.operations.reserve(static_cast<std::size_t>(ol.operations_size()));
  for (const auto& o : ol.operations()) {
    // Protocol Buffers has no 8-bit integer field, so cmd is narrowed back to a byte here.
    net::Operation op(static_cast<std::uint8_t>(o.cmd()), o.name());
    op.position = net::Vector3(o.position().x(), o.position().y(), o.position().z());
    op.direction = net::Vector3(o.direction().x(), o.direction().y(), o.direction().z());
    op.rotation = net::Quaternion(o.rotation().x(), o.rotation().y(), o.rotation().z(), o.rotation().w());
    op.index = o.index();
    op.health = o.health();
    // The buffer is set in every case, so an operation that had none comes back with an empty one.
    op.buffer = Bytes(o.buffer().begin(), o.buffer().end());
    list.Add(std::move(op));
  }
  return list;
}

// ---- LoadData ----

void BM_NetConvert_Encode_LoadData(benchmark::State& state) {
  // DoNotOptimize makes the result count as used; otherwise the compiler could drop work whose
  // output nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(NetConvert::Serialize("LoadData", {}));
}
void BM_Generated_Encode_LoadData(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GeneratedLoadData());
}
void BM_NetConvert_Decode_LoadData(benchmark::State& state) {
  // Encoded once before the loop, so only decoding is timed.
  const Bytes payload = NetConvert::Serialize("LoadData", {});
  for (auto _ : state) benchmark::DoNotOptimize(NetConvert::Deserialize(payload));
}
void BM_Generated_Decode_LoadData(benchmark::State& state) {
  const std::string payload = GeneratedLoadData();
  for (auto _ : state) {
    // A fresh message on each pass, so its allocations count, as they do for the object
    // Deserialize returns.
    benchnet::Call call;
    call.ParseFromString(payload);
    benchnet::StringValue name;
    name.ParseFromString(call.entries(0).buffer());
    benchmark::DoNotOptimize(name.value());
  }
}

// ---- SaveData with 10 KB ----

void BM_NetConvert_Encode_SaveData10K(benchmark::State& state) {
  const Bytes bytes = SaveBytes();
  for (auto _ : state) benchmark::DoNotOptimize(NetConvert::Serialize("SaveData", {net::Value(bytes)}));
  // Counts the 10240 source bytes, not the encoded size, so the throughput of the two encoders
  // compares directly although their outputs differ in length.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
void BM_Generated_Encode_SaveData10K(benchmark::State& state) {
  const Bytes bytes = SaveBytes();
  for (auto _ : state) benchmark::DoNotOptimize(GeneratedSaveData(bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
void BM_NetConvert_Decode_SaveData10K(benchmark::State& state) {
  const Bytes bytes = SaveBytes();
  const Bytes payload = NetConvert::Serialize("SaveData", {net::Value(bytes)});
  for (auto _ : state) {
    net::FuncData call = NetConvert::Deserialize(payload);
    // pars holds the arguments without the function name, so the array is at 0 here but at entry 1
    // in the generated call.
    benchmark::DoNotOptimize(call.pars.at(0).AsBytes().data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
void BM_Generated_Decode_SaveData10K(benchmark::State& state) {
  const Bytes bytes = SaveBytes();
  const std::string payload = GeneratedSaveData(bytes);
  for (auto _ : state) {
    benchnet::Call call;
    call.ParseFromString(payload);
    // Copies the bytes out of the message, so this side also ends with a Bytes of its own.
    Bytes out(call.entries(1).buffer().begin(), call.entries(1).buffer().end());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// ---- OperationList of 100 ----

void BM_NetConvert_Encode_OperationList100(benchmark::State& state) {
  const net::OperationList list = Operations();
  // ToValue is called inside the loop, so turning the list into a Value is timed, just as the
  // generated side's copying is.
  for (auto _ : state) benchmark::DoNotOptimize(NetConvert::Serialize(std::vector<net::Value>{net::ToValue(list)}));
}
void BM_Generated_Encode_OperationList100(benchmark::State& state) {
  const net::OperationList list = Operations();
  for (auto _ : state) benchmark::DoNotOptimize(GeneratedOperations(list));
}
void BM_NetConvert_Decode_OperationList100(benchmark::State& state) {
  const Bytes payload = NetConvert::Serialize(std::vector<net::Value>{net::ToValue(Operations())});
  for (auto _ : state) {
    net::FuncData call = NetConvert::Deserialize(payload);
    // Deserialize alone does not give the typed list; ValueAs does that step, so it belongs in the
    // timing.
    benchmark::DoNotOptimize(net::ValueAs<net::OperationList>(call.pars.at(0)));
  }
}
void BM_Generated_Decode_OperationList100(benchmark::State& state) {
  const std::string payload = GeneratedOperations(Operations());
  for (auto _ : state) {
    benchnet::Call call;
    call.ParseFromString(payload);
    benchnet::OperationList ol;
    // The second parse: the outer call holds the list only as bytes.
    ol.ParseFromString(call.entries(1).buffer());
    benchmark::DoNotOptimize(FromGenerated(ol));
  }
}

}  // namespace

// Registered in pairs, NetConvert before generated, so the two lines to compare stand together in
// the report.
BENCHMARK(BM_NetConvert_Encode_LoadData);
BENCHMARK(BM_Generated_Encode_LoadData);
BENCHMARK(BM_NetConvert_Decode_LoadData);
BENCHMARK(BM_Generated_Decode_LoadData);
BENCHMARK(BM_NetConvert_Encode_SaveData10K);
BENCHMARK(BM_Generated_Encode_SaveData10K);
BENCHMARK(BM_NetConvert_Decode_SaveData10K);
BENCHMARK(BM_Generated_Decode_SaveData10K);
BENCHMARK(BM_NetConvert_Encode_OperationList100);
BENCHMARK(BM_Generated_Encode_OperationList100);
BENCHMARK(BM_NetConvert_Decode_OperationList100);
BENCHMARK(BM_Generated_Decode_OperationList100);
