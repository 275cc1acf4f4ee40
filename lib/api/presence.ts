import { apiClient } from "./client";

export interface PresencePingBody {
  vid: string;
  path: string;
  /** True for a page change. */
  nav: boolean;
  label: string;
  company_id: number | string;
}

export const presenceApi = {
  /** A ping means nothing later, so it never waits in the offline outbox. */
  ping: (body: PresencePingBody) => apiClient.post("/stats/ping", body, { queueOffline: false, changesData: false }),
};
