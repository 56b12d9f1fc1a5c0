// The streaming manifest parser on deeply nested files. Each file holds a root element that
// repeats one subtree nested `depth` levels deep (one attribute and a short text in every element)
// until the file holds `size` bytes; one iteration reads the whole file. Goal: BM_XmlParserDeep runs in time
// linear in the size and independent of the depth, up to the parser's nesting limit.

#include "velk/framework/resources/XmlParser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string NestedFile(std::size_t size, int depth)
{
    std::string subtree;
    for (int i = 0; i < depth; ++i)
        subtree += "<node id=\"" + std::to_string(i) + "\">text ";
    for (int i = 0; i < depth; ++i)
        subtree += "</node>";
    std::string xml = "<root>\n";
    while (xml.size() < size)
        xml += subtree + "\n";
    xml += "</root>\n";

    const fs::path path = fs::temp_directory_path()
        / ("bench_xml_parser_" + std::to_string(size) + "_" + std::to_string(depth) + ".xml");
    std::ofstream(path, std::ios::binary) << xml;
    return path.string();
}

void BM_XmlParserDeep(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto depth = static_cast<int>(state.range(1));
    const std::string path = NestedFile(size, depth);
    std::size_t items = 0;
    for (auto _ : state) {
        Fw::XMLParser parser;
        if (!parser.OpenFile(path)) {
            state.SkipWithError("cannot open the file");
            break;
        }
        Fw::XMLElement element;
        while (parser.NextElement(element))
            ++items;
        if (parser.HasFailed()) {
            state.SkipWithError(parser.GetErrorText().c_str());
            break;
        }
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["items"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_XmlParserDeep)
    ->ArgsProduct({ { 1 << 18, 1 << 20, 1 << 22 }, { 1, 8, Fw::XMLParser::kMaxDepth - 1 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
