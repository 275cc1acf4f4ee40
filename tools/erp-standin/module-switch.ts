import { requireAuth, requireCompany } from "./accounts/store";
import { bodyOf, json, type Reply, type StandinRequest } from "./http";
import type { StandinState } from "./state";

/** One switchable module's state per company: on or off, and its features. */
export interface ModuleSwitchState {
  enabled: Set<number>;
  features?: Map<number, Record<string, boolean>>;
}

export function moduleStatus(req: StandinRequest, slice: (state: StandinState) => ModuleSwitchState): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const state = slice(req.state);
  return json({ enabled: state.enabled.has(company), features: { ...(state.features?.get(company) ?? {}) } });
}

/** Switches the module, and merges the features sent (only those) into the stored ones. */
export function moduleActivate(req: StandinRequest, slice: (state: StandinState) => ModuleSwitchState): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const body = bodyOf(req);
  if (typeof body.enabled !== "boolean") return json({ detail: "Câmpul „enabled” lipsește." }, 422);
  const state = slice(req.state);
  if (body.enabled) state.enabled.add(company);
  else state.enabled.delete(company);
  state.features ??= new Map();
  const features = { ...(state.features.get(company) ?? {}) };
  if (body.features && typeof body.features === "object") {
    for (const [key, value] of Object.entries(body.features as Record<string, unknown>)) {
      if (typeof value === "boolean") features[key] = value;
    }
  }
  state.features.set(company, features);
  return json({ enabled: state.enabled.has(company), features });
}
