import { apiClient } from "./client";

/** One stage of the sales pipeline with its open deals. */
export interface PipelineStageSummary {
  stage: string;
  label: string;
  count: number;
  total_value: string;
}

export const opportunitiesApi = {
  pipelineSummary: () => apiClient.get<PipelineStageSummary[]>("/oportunitati/pipeline-summary"),
};
