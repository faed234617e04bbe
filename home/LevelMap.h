#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Fields.h"

// The level positions of one map section template, in child order of its "pos" node
// (template-local, x from the middle, y up from the template's bottom).
struct MapInfo {
    std::vector<eng::Vec2> Pos;
    static void DescribeFields(eng::ui::FieldSet<MapInfo>& f) { f.Field("Pos", &MapInfo::Pos); }
};

// The strip of the home map as plain records: the section templates laid end to end from the
// bottom up, repeated as often as the level count needs, and one record per level position.
// Built once from the map data of the home template (MapHeights, MapNodes, MapInfos, one entry
// per section template) and the level count; the view makes objects only for the records near
// the visible area.
class LevelMap {
public:
    // A section on the strip: bottom and top y, template index, spawned flag (0 or 1).
    struct Section {
        float bottom = 0, top = 0, templateIndex = 0, spawned = 0;
    };
    // A level position on the strip: x, y, level number, spawned flag (0 or 1).
    struct Node {
        float x = 0, y = 0, level = 0, spawned = 0;
    };

    // The map data; `owner` names the template it came from in error lines.
    void SetData(int templateCount, std::vector<float> heights, std::vector<int> nodes, std::vector<MapInfo> infos,
                 std::vector<std::string> templateNames, std::string owner);
    // Lays the strip out for the level count; cloudBandHeight is the "ComingSoon" band's height
    // at the top. Bad data logs one error naming its template and builds what it can: without
    // usable templates only the band.
    void Build(int levelCount, float cloudBandHeight);
    bool Built() const { return _built; }

    // The template index of the section holding the level with zero-based index `index`.
    int GetMapSectionIndex(int index) const;
    // The first node record of a level, null when there is none.
    const Node* FindNode(int level) const;

    int TemplateCount() const { return _templateCount; }
    int LevelCount() const { return _levelCount; }
    // Sections of the strip (n), levels in its last section (c), the cut at the top, height H.
    int SectionCount() const { return _sectionCount; }
    int LevelsInLastSection() const { return _levelsInLast; }
    float TopCut() const { return _topCut; }
    float Height() const { return _height; }
    float SectionHeight(int templateIndex) const;
    int CycleLevelCount() const { return _cycleLevelCount; }

    std::vector<Section> _sections;
    std::vector<Node> _levelNodes;
    int _cycleLevelCount = 0;

private:
    int _templateCount = 0;
    std::vector<float> _heights;
    std::vector<int> _nodes;
    std::vector<MapInfo> _infos;
    std::vector<std::string> _names;
    std::string _owner;
    bool _built = false;
    int _levelCount = 0, _sectionCount = 0, _levelsInLast = 0;
    float _topCut = 0, _height = 0;
};
