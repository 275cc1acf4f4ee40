import { apiClient, downloadAuthenticatedFile } from "./client";
import { apiPath } from "./url";

export interface SaftExport {
  id: string | number;
  date_from: string;
  date_to: string;
  account_count: number;
  warning_count: number;
  status: string;
}

export const saftApi = {
  list: () => apiClient.get<SaftExport[]>("/saft/", { expect: "list" }),
  generate: (year: number, month: number) => apiClient.post<{ account_count: number; warning_count: number }>("/saft/generate", { year, month }, { queueOffline: false }),
  downloadXml: (id: string | number, fileName: string) => downloadAuthenticatedFile(apiPath`/saft/${id}/xml`, { download: true, filename: fileName }),
  issues: (id: string | number) => apiClient.get<unknown>(apiPath`/saft/${id}/issues`),
};
