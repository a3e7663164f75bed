#pragma once
// A fresh test database with a TDatabase "Data_Base" connected to it by itself.
#include "TestDatabase.h"

#include "data/TDatabase.h"

#include <memory>

using namespace korva;

struct DataTestDb
{
    std::unique_ptr<TestDatabase> server;
    std::unique_ptr<TDatabase> db;

    // Creates the database, runs setupSql (may be empty) and connects; false on failure.
    bool start(const QString &setupSql = {})
    {
        server = std::make_unique<TestDatabase>();
        if (!server->isValid() || (!setupSql.isEmpty() && !server->exec(setupSql)))
            return false;
        db = std::make_unique<TDatabase>();
        db->SetDatabaseName("Data_Base");
        db->Params << "CONNINFO=" + server->conninfo();
        db->Open();
        return db->Connected();
    }

    void stop()
    {
        db.reset();
        server.reset();
    }
};
