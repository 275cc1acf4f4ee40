import { apiClient } from "./client";
import { apiPath } from "./url";
import { ownEntry } from "@/lib/format/own-key";

export type EntityType = "opportunity" | "offer" | "invoice" | "contract" | "project" | "ticket" | "client";

export interface RelatedItem {
  type: EntityType | string;
  id: number | string;
  label: string;
  subtitle?: string | null;
  status?: string | null;
  relation?: string | null;
  /** Present only for a link that can be removed. */
  link_id?: number | string | null;
}

export interface RelatedGroup {
  type: EntityType | string;
  items: RelatedItem[];
}

export interface TimelineEvent {
  action: string;
  context: Record<string, unknown> | null;
  success: boolean;
  occurred_at: string;
  user: string | null;
}

export interface EntityLinkWrite {
  source_type: string;
  source_id: number | string;
  target_type: string;
  target_id: number | string;
  relation?: string;
}

// Offers, invoices and customers have no page per record: their items open the list.
export const entityRoutes: Record<EntityType, (id: number | string) => string> = {
  opportunity: (id) => `/oportunitati/${encodeURIComponent(String(id))}`,
  offer: () => "/oferte",
  invoice: () => "/facturi",
  contract: (id) => `/contracte/${encodeURIComponent(String(id))}`,
  project: (id) => `/proiecte/${encodeURIComponent(String(id))}`,
  ticket: (id) => `/tichete/${encodeURIComponent(String(id))}`,
  client: () => "/clienti",
};

/** The page of a related item; unknown kinds open nothing. */
export function entityRoute(type: string, id: number | string): string | null {
  const route = ownEntry(entityRoutes, type);
  return route ? route(id) : null;
}

export const entityGroupLabels: Record<EntityType, string> = {
  opportunity: "Oportunități",
  offer: "Oferte",
  invoice: "Facturi",
  contract: "Contracte",
  project: "Proiecte",
  ticket: "Tichete",
  client: "Clienți",
};

export const entityActionLabels: Record<string, string> = {
  "opportunity.create": "Oportunitate creată",
  "opportunity.update": "Oportunitate actualizată",
  "opportunity.stage_change": "Stadiu schimbat",
  "opportunity.convert_offer": "Convertită în ofertă",
  "opportunity.ai_summary": "Rezumat AI generat",
  "entity.link": "Legătură adăugată",
  "entity.unlink": "Legătură ștearsă",
};

export const entityLinksApi = {
  related: (type: string, id: number | string) => apiClient.get<RelatedGroup[]>(apiPath`/legaturi/${type}/${id}/related`, { expect: "list" }),
  timeline: (type: string, id: number | string, limit = 50) =>
    apiClient.get<TimelineEvent[]>(apiPath`/legaturi/${type}/${id}/timeline` + `?limit=${encodeURIComponent(String(limit))}`, { expect: "list" }),
  create: (link: EntityLinkWrite) => apiClient.post<unknown>("/legaturi", link, { queueOffline: true }),
  remove: (linkId: number | string) => apiClient.delete<unknown>(apiPath`/legaturi/${linkId}`, { queueOffline: true }),
};
