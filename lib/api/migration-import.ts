import { apiClient } from "./client";
import { buildUploadForm, type UploadFile } from "./uploads";
import { buildQueryString } from "./url";

export interface CsvImportResult {
  created: number;
  updated: number;
  /** How many rows failed. */
  errors: number;
  error_rows: string[];
}

/** The answer of a migration import: created rows and the refused ones. */
export interface MigrationImportResult {
  created: number;
  errors: number;
  error_rows: string[];
}

export const migrationImportApi = {
  products: (file: UploadFile) => apiClient.post<CsvImportResult>("/import/produse", buildUploadForm(file), { queueOffline: false }),
  clients: (file: UploadFile) => apiClient.post<CsvImportResult>("/import/clienti", buildUploadForm(file), { queueOffline: false }),
  suppliers: (file: UploadFile) => apiClient.post<MigrationImportResult>("/import/furnizori", buildUploadForm(file), { queueOffline: false }),
  openingBalances: (file: UploadFile, date?: string) =>
    apiClient.post<MigrationImportResult>(`/import/solduri-initiale${buildQueryString({ data: date || undefined })}`, buildUploadForm(file), { queueOffline: false }),
  initialStock: (file: UploadFile, warehouseId: number) =>
    apiClient.post<MigrationImportResult>(`/import/stoc-initial${buildQueryString({ warehouse_id: warehouseId })}`, buildUploadForm(file), { queueOffline: false }),
};
