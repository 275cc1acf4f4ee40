import { apiClient } from "./client";

export interface VehiclePosition {
  vehicle_id: number;
  plate_number: string;
  lat: number | null;
  lon: number | null;
  speed_kph: number | null;
  ignition: boolean;
  time: string;
}

export const fleetLiveApi = {
  live: () => apiClient.get<VehiclePosition[]>("/transport/flota/live", { expect: "list" }),
};
