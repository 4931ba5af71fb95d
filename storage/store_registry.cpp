// The store registry's face over its open stores.
#include "vtx/store_registry.h"

#include <utility>

#include "storage/open_stores.h"

namespace vtx {

StoreRegistry::StoreRegistry(Env& env) : m_stores(std::make_unique<OpenStores>(env)) {}

StoreRegistry::~StoreRegistry() = default;

Env& StoreRegistry::env() {
    return m_stores->env();
}

void StoreRegistry::setTransactionControlFile(std::string name) {
    m_stores->setTransactionControlFile(std::move(name));
}

std::string StoreRegistry::transactionControlFile() {
    return m_stores->transactionControlFile();
}

std::string StoreRegistry::recoveryRefusal() {
    return m_stores->recoveryRefusal();
}

std::string StoreRegistry::controlFileNotCreated() {
    return m_stores->transaction().controlFileNotCreated();
}

ErrorCode StoreRegistry::removeFile(const std::string& path) {
    return m_stores->removeFile(path);
}

}  // namespace vtx
