/*
 * Turns the per-template lists stored by SetData into the section and node records of the strip.
 * Build first cuts the lists to a common length and corrects the counts, then works out how many
 * sections the levels need, and last lays them out from y = 0 upwards. SetData has to come before
 * Build, since the layout runs once. Lookups by level index use the template cycle, and lookups of
 * nodes use the finished records.
 */
#include "home/LevelMap.h"

#include <algorithm>

#include "core/ZLog.h"

void LevelMap::SetData(int templateCount, std::vector<float> heights, std::vector<int> nodes, std::vector<MapInfo> infos,
                       std::vector<std::string> templateNames, std::string owner) {
    _templateCount = std::max(0, templateCount);
    _heights = std::move(heights);
    _nodes = std::move(nodes);
    _infos = std::move(infos);
    _names = std::move(templateNames);
    _owner = std::move(owner);
    // Summed here as well as in Build, so GetMapSectionIndex can wrap its index before the strip
    // exists.
    _cycleLevelCount = 0;
    for (int count : _nodes) _cycleLevelCount += std::max(0, count);
}

float LevelMap::SectionHeight(int templateIndex) const {
    if (templateIndex < 0 || templateIndex >= static_cast<int>(_heights.size())) return 0;
    return _heights[static_cast<size_t>(templateIndex)];
}

// Wraps the index into one cycle, then subtracts section counts until it fits. With counts {10,
// 15}, index 37 wraps to 12, passes the first section with 2 left and returns 1.
int LevelMap::GetMapSectionIndex(int index) const {
    int b = _cycleLevelCount > 0 ? index % _cycleLevelCount : index;
    const int count = static_cast<int>(_nodes.size());
    for (int k = 0; k < count; ++k) {
        if (b < _nodes[static_cast<size_t>(k)]) return k;
        b -= _nodes[static_cast<size_t>(k)];
    }
    // No section holds the index, as when the counts are all zero: the result is one past the last
    // template, so check it before indexing.
    return count;
}

const LevelMap::Node* LevelMap::FindNode(int level) const {
    for (const Node& n : _levelNodes)
        if (static_cast<int>(n.level) == level) return &n;
    return nullptr;
}

void LevelMap::Build(int levelCount, float cloudBandHeight) {
    // Later calls change nothing, even with another level count or new data.
    if (_built) return;
    _built = true;
    _sections.clear();
    _levelNodes.clear();
    _levelCount = std::max(0, levelCount);
    _sectionCount = _levelsInLast = 0;
    _topCut = 0;
    const float band = cloudBandHeight - 70;
    // The early return below leaves this as the whole height.
    _height = band;

    // Only as many templates as every list describes.
    const size_t usable = std::min({static_cast<size_t>(_templateCount), _heights.size(), _nodes.size(), _infos.size()});
    if (usable != static_cast<size_t>(_templateCount) || usable != _heights.size() || usable != _nodes.size() ||
        usable != _infos.size()) {
        ZLog::ErrorFormat(
            "UIMainView._buildMap failed, the map lists of {0} differ in length: {1} templates, {2} heights, {3} "
            "counts, {4} position lists",
            _owner, _templateCount, _heights.size(), _nodes.size(), _infos.size());
        _templateCount = static_cast<int>(usable);
        _heights.resize(usable);
        _nodes.resize(usable);
        _infos.resize(usable);
    }
    // A count that its positions do not back holds only the positions there are.
    for (size_t i = 0; i < usable; ++i) {
        const int positions = static_cast<int>(_infos[i].Pos.size());
        if (_nodes[i] != positions) {
            ZLog::ErrorFormat("UIMainView._buildMap failed, map {0} has {1} level positions for a count of {2}",
                              i < _names.size() ? _names[i] : std::to_string(i), positions, _nodes[i]);
            // Keeps every later index into Pos within the list.
            _nodes[i] = std::clamp(_nodes[i], 0, positions);
        }
    }
    _cycleLevelCount = 0;
    for (int count : _nodes) _cycleLevelCount += count;
    // Also guards the division and remainder by the cycle count below.
    if (usable == 0 || _cycleLevelCount == 0) {
        ZLog::ErrorFormat("UIMainView._buildMap failed, the map templates of {0} hold no level", _owner);
        return;
    }
    if (_levelCount == 0) ZLog::ErrorFormat("UIMainView._buildMap failed, the level index of {0} is empty", _owner);

    const int P = static_cast<int>(usable);
    const int S = _cycleLevelCount;
    // Whole cycles first, then the rest is walked through the counts. With counts {10, 15}, 62
    // levels give n = 4 and c = 12, which ends as n = 6 and c = 2. With 60 levels c ends at 0: a
    // section filled exactly is followed by one more that holds no reached level and is not cut.
    int n = P * (_levelCount / S);
    int c = _levelCount % S;
    int k = 0;
    while (k < P && c >= _nodes[static_cast<size_t>(k)]) {
        c -= _nodes[static_cast<size_t>(k)];
        ++k;
    }
    if (k >= P) {
        k = P - 1;
        c = 0;
    }
    n += k + 1;
    _sectionCount = n;
    _levelsInLast = c;
    ZLog::LogFormat("path_cnt {0} level_more {1}", n, c);

    if (c >= 1) {
        const size_t j = static_cast<size_t>((n - 1) % P);
        // Leaves 100 units above the last level: in a section 1000 high with that level at y =
        // 300, 600 are cut.
        _topCut = _heights[j] - (_infos[j].Pos[static_cast<size_t>(c - 1)].y + 100);
    }
    float sum = 0;
    for (int s = 0; s < n; ++s) sum += _heights[static_cast<size_t>(s % P)];
    _height = sum - _topCut + band;

    _sections.reserve(static_cast<size_t>(n) + 1);
    _levelNodes.reserve(static_cast<size_t>(n / P + 1) * static_cast<size_t>(S));
    // One section of the last template below the strip's bottom, for the pull past the start.
    _sections.push_back({-_heights[static_cast<size_t>(P - 1)], 0, static_cast<float>(P - 1), 0});
    float m = 0;
    int v = 1;
    for (int s = 0; s < n; ++s) {
        const size_t j = static_cast<size_t>(s % P);
        _sections.push_back({m, m + _heights[j], static_cast<float>(j), 0});
        // Every position gets a node, also those past the level count: 62 levels over counts {10,
        // 15} make 75 nodes. Compare a node's level with LevelCount before treating it as
        // playable.
        for (int p = 0; p < _nodes[j]; ++p) {
            const eng::Vec2 pos = _infos[j].Pos[static_cast<size_t>(p)];
            _levelNodes.push_back({pos.x, m + pos.y, static_cast<float>(v++), 0});
        }
        m += _heights[j];
    }
}
