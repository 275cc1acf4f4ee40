/** What the parcels' reads start with: a parcel's write refreshes them all. */
export const PARCEL_KEYS = ["agri-parcels", "agri-parcels-map", "agri-parcels-picker", "agri-parcels-meteo", "agri-parcels-sat", "agri-dashboard"];

/** What the inputs' reads start with: a receipt or a correction refreshes them all. */
export const INPUT_KEYS = ["agri-inputs", "agri-inputs-picker", "agri-input-journal", "agri-dashboard"];
