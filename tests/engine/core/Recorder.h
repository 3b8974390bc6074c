#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <vector>

// Writes every engine callback it receives, as "name:Callback", to a shared log.
class Recorder : public Engine::Component {
public:
    explicit Recorder(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

    void Add(const std::string& what) { _log->push_back(_name + ":" + what); }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

// Only lifecycle steps, no per-frame calls: keeps logs short.
class StateRecorder : public Engine::Component {
public:
    explicit StateRecorder(std::vector<std::string>* log, std::string name)
        : _log(log), _name(std::move(name)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void Add(const std::string& what) { _log->push_back(_name + ":" + what); }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

using Log = std::vector<std::string>;
