import { apiClient } from "./client";
import { buildUploadForm, type UploadFile } from "./uploads";

export interface CsvImportResult {
  created: number;
  updated: number;
  /** How many rows failed. */
  errors: number;
  error_rows: string[];
}

export const migrationImportApi = {
  products: (file: UploadFile) => apiClient.post<CsvImportResult>("/import/produse", buildUploadForm(file)),
  clients: (file: UploadFile) => apiClient.post<CsvImportResult>("/import/clienti", buildUploadForm(file)),
};
