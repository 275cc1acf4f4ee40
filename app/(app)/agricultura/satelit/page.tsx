import { SatellitePage } from "@/components/agriculture/MonitoringPages";

export default function Page() {
  return <SatellitePage />;
}
