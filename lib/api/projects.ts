import { apiClient } from "./client";

export interface ProjectStats {
  active_projects: number;
  my_open_tasks: number;
  overdue_tasks: number;
}

export const projectsApi = {
  stats: () => apiClient.get<ProjectStats>("/proiecte/stats"),
};
