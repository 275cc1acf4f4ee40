import { MachineryPage } from "@/components/agriculture/DevicesPages";

export default function Page() {
  return <MachineryPage />;
}
