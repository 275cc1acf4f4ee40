import { WeatherPage } from "@/components/agriculture/MonitoringPages";

export default function Page() {
  return <WeatherPage />;
}
