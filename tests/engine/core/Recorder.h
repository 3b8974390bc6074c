#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <vector>

using Log = std::vector<std::string>;

// Writes each lifecycle callback it receives, as "name:Callback", to a shared log.
class StateRecorder : public Engine::Component {
public:
    explicit StateRecorder(Log* log, std::string name) : _log(log), _name(std::move(name)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void Add(const std::string& what) { _log->push_back(_name + ":" + what); }

private:
    Log* _log;
    std::string _name;
};

// The same, plus every per-frame callback.
class Recorder : public StateRecorder {
public:
    using StateRecorder::StateRecorder;
    void Update() override { Add("Update"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void LateUpdate() override { Add("LateUpdate"); }
};
