import { apiClient } from "./client";
import { buildQueryString } from "./url";

export interface ExchangeRateAnswer {
  found: boolean;
  rate?: number | string | null;
}

export const exchangeRatesApi = {
  /** The BNR rate of a currency on a calendar date. */
  rate: (currency: string, date: string) => apiClient.get<ExchangeRateAnswer>(`/fx/curs${buildQueryString({ currency, date })}`, { expect: { object: { found: "flag" } } }),
};
