#pragma once
// Lets a control switch an object on and off: put it on the object, and bind its SetActive with
// true or false. Menus open and close their panels this way without a component of their own,
//
//     "onClick": [{"target": "/Menu/Languages", "operation": "SetActive", "argument": true},
//                 {"target": "/Menu/Main", "operation": "SetActive", "argument": false}]
//
// It works on an object that is switched off, as it has to: that is what switches it on.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class ActiveSwitch : public Component {
  public:
    void SetActive(bool active) { gameObject().SetActive(active); }
};

}  // namespace engine
