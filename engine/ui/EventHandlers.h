/*
 * Declares one single-method interface per UI event; a component opts in to an event by inheriting
 * its interface, which ExecuteEvents then finds with dynamic_cast.
 */
#pragma once
// The handler interfaces a component implements to receive events of the UI event system.

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

// Inheritance is virtual so that a component with several handlers has one shared
// IEventSystemHandler base, and converting it to that base stays unambiguous.
#define ENGINE_UI_HANDLER(Name, Method, Data) \
  class Name : public virtual IEventSystemHandler { \
   public: \
    virtual void Method(Data& eventData) = 0; \
  };

// The second argument names the method to override, the third its payload. Pointer events carry
// PointerEventData, while the three selection events at the end take BaseEventData.
ENGINE_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
ENGINE_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
ENGINE_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
ENGINE_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
ENGINE_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
ENGINE_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
ENGINE_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
ENGINE_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
ENGINE_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
ENGINE_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
ENGINE_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
ENGINE_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
ENGINE_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
ENGINE_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)

#undef ENGINE_UI_HANDLER

}  // namespace engine::ui
