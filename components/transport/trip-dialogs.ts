// The trip list's row dialogs, fetched on first use.
export { DispatchModal } from "./DispatchModal";
export { SubcontractModal } from "./SubcontractModal";
export { TripCostsModal } from "./TripCostsModal";
export { TripTrackingModal } from "./TripTrackingModal";
