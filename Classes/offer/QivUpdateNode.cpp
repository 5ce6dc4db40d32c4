/*
 * Adds up frame time until the manager's cooldown is reached, then asks the manager for the offer
 * button. The manager's offerShown flag gates the count: it is set here after the request and
 * cleared by SetCD or reStartCD, so each round asks once.
 */
#include "offer/QivUpdateNode.h"

#include "offer/Qivmanager.h"

QivUpdateNode* QivUpdateNode::create() {
    auto* node = new QivUpdateNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool QivUpdateNode::init() {
    if (!engine::Node::init()) return false;
    coolDownTotal = Qivmanager::getInstance()->coolDownSeconds;
    coolDownElapsed = 0.0f;
    schedule([this](float dt) { Qiv_Update(dt); }, "Qiv_Update");
    return true;
}

void QivUpdateNode::SetCD(float remaining) {
    Qivmanager* qiv = Qivmanager::getInstance();
    coolDownTotal = qiv->coolDownSeconds;
    // With a total of 300 and 100 left, the count resumes at 200.
    coolDownElapsed = coolDownTotal - remaining;
    qiv->offerShown = false;
}

void QivUpdateNode::reStartCD() {
    Qivmanager* qiv = Qivmanager::getInstance();
    coolDownTotal = qiv->coolDownSeconds;
    coolDownElapsed = 0.0f;
    qiv->offerShown = false;
}

void QivUpdateNode::Qiv_Update(float dt) {
    Qivmanager* qiv = Qivmanager::getInstance();
    // The count stops while the button is up.
    if (qiv->offerShown) return;
    if (coolDownElapsed < coolDownTotal) {
        coolDownElapsed += dt;
    } else {
        qiv->CreatADVideoBTN();
        qiv->offerShown = true;
    }
}
