import { HttpError, bodyOf, noContent, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

export type PresenceRecord = {
  vid: string;
  path: string;
  nav: boolean;
  label: string;
  company_id: string;
  at: string;
  /** Page changes seen from this visitor. */
  navigations: number;
};

/** The last ping of every visitor, by visitor id. */
export const presence = defineSlice<Map<string, PresenceRecord>>("presence", () => new Map());

function boundedText(value: unknown, max: number, field: string): string {
  if (typeof value !== "string" || value.length > max) {
    throw new HttpError(400, `Câmpul ${field} este invalid.`, "validation_error");
  }
  return value;
}

// Visitors ping before and after sign-in, so the ping needs no session.
function ping(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const vid = boundedText(b.vid, 100, "vid").trim();
  if (!vid) throw new HttpError(400, "Câmpul vid este invalid.", "validation_error");
  if (typeof b.nav !== "boolean") throw new HttpError(400, "Câmpul nav este invalid.", "validation_error");
  const companyId = b.company_id;
  if (companyId !== undefined && typeof companyId !== "string" && typeof companyId !== "number") {
    throw new HttpError(400, "Câmpul company_id este invalid.", "validation_error");
  }
  const visitors = presence(req.state);
  const previous = visitors.get(vid);
  visitors.set(vid, {
    vid,
    path: boundedText(b.path, 2000, "path"),
    nav: b.nav,
    label: b.label === undefined ? "" : boundedText(b.label, 300, "label"),
    company_id: companyId === undefined ? "" : String(companyId),
    at: new Date().toISOString(),
    navigations: (previous?.navigations ?? 0) + (b.nav ? 1 : 0),
  });
  return noContent();
}

export function registerPresenceRoutes(router: Router): void {
  router.post("/stats/ping", ping);
}
