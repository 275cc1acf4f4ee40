import { apiClient } from "./client";
import { apiPath } from "./url";

export const contractsApi = {
  /** A contract drafted by the service from an offer. */
  generateFromOffer: (offerId: number | string, body: { name: string }) =>
    apiClient.post<{ number: string; id?: number }>(apiPath`/contracte/from-offer/${offerId}`, body),
};
