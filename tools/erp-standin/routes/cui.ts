import { accounts, normaliseCui, requireAuth } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";

function find(req: StandinRequest) {
  const cui = normaliseCui(text(bodyOf(req).cui));
  if (cui.length < 2) throw new HttpError(400, "Introdu un CUI valid.", "validation_error");
  const found = accounts(req.state).register.find((c) => c.cui === cui);
  if (!found) throw new HttpError(404, "Nu am găsit firma după acest CUI.", "not_found");
  return found;
}

function lookupPublic(req: StandinRequest): Reply {
  const { cui: _cui, telefon: _telefon, ...fields } = find(req);
  return json(fields);
}

function lookup(req: StandinRequest): Reply {
  requireAuth(req);
  return json({ ...find(req), source: "anaf" });
}

export function registerCuiRoutes(router: Router): void {
  router.post("/cui/lookup-public", lookupPublic).post("/cui/lookup", lookup);
}
