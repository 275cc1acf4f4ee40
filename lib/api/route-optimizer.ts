import { apiClient } from "./client";
import { apiPath } from "./url";

export interface RouteLeg {
  from_label: string;
  from_ref: string;
  to_label: string;
  to_ref: string;
  distance_km: number;
  duration_min: number;
}

export interface RouteOptimization {
  total_distance_km: number;
  total_duration_min: number;
  provider: string;
  legs: RouteLeg[];
}

export const routeOptimizerApi = {
  optimize: (tripId: number) => apiClient.post<RouteOptimization>(apiPath`/transport/curse/${tripId}/optimizeaza-ruta`, {}, { queueOffline: false }),
};
