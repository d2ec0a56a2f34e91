#pragma once
// The values a navigation mesh is built with: the size and reach of the
// agents that walk it and the resolution of the build. Metres and degrees.

namespace fc {

struct NavMeshSettings {
    // Agents keep this far from walls and ledges. [Limit: 0..100] [metres]
    float agentRadius = 0.5f;
    // Headroom an agent needs; lower gaps are not walkable. [Limit: > 0, <= 100] [metres]
    float agentHeight = 2.0f;
    // Highest step an agent walks up or down. [Limit: 0..100] [metres]
    float agentMaxClimb = 0.4f;
    // Steepest walkable slope. [Limit: 0..89] [degrees]
    float agentMaxSlope = 45.0f;
    // Horizontal sample size of the build; smaller is finer and slower (the build
    // time follows the cell count, 1 / cellSize^2: a 100 x 100 m level takes about 15 ms at 0.4, 17
    // ms at 0.35, 25 ms at 0.3). Walls and ledges are kept at agentRadius rounded up to whole cells
    // (0.8 m for the default radius at 0.4). A level spans at most 4096 cells each way (see
    // NavMesh). [Limit: 0.01..100] [metres]
    float cellSize = 0.4f;
    // Vertical sample size of the build; a level spans at most 8191 of them.
    // [Limit: 0.01..100] [metres]
    float cellHeight = 0.2f;
    // Walkable islands smaller than this are dropped (box tops, ledges). [Limit: 0..10000] [square
    // metres]
    float minRegionArea = 4.0f;
};

}  // namespace fc
