/**
 * Faults the walk finds that are not mended yet, by page: each is a fault to mend in its screen or
 * in the shared piece it goes through, listed so that the walk guards everything else meanwhile.
 * A new fault, or one of these on another page, fails the walk.
 */
export const OPEN_FAULTS: Record<string, readonly string[]> = {
  "/admin/vignete": [
    "\"Activează alarma\": its close button does not close it",
  ],
  "/transport/curse": [
    "500 from the press on: \"Pe bursă\": no failure shown for /transport/burse/oferte",
    "404 from the press on: \"Pe bursă\": no not-found text for /transport/burse/oferte",
  ],
};
